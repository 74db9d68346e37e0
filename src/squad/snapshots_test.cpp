// The squad's database on the host's files: saving and reading snapshots, and every kind of
// file and fault that a save or a read can meet.
#include "squad/snapshots.h"

#include <gtest/gtest.h>

#include "testing/optional_parts.h"

#if KEF_HAVE_SQLITE

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "squad/chronik.h"
#include "squad/liste_forms.h"
#include "squad/squad_file.h"
#include "testing/capture.h"
#include "text/cp437.h"

namespace kef {
namespace {

namespace fs = std::filesystem;

// Derives the other two values from rv by integer division, so that expected numbers can be worked
// out by hand: an rv of 101 gives NL 25 and GH 50, and 130 gives 32 and 65. Training is left unset
// and the sale age is 4, which the read-back test expects as no trained age and "Verkauf IV".
SquadEntry valued(const char* name, int16_t level, int32_t rv) {
    PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 3, level);
    player.name.set(name);
    WertResult result;
    result.nl_value = rv / 4;
    result.gh_value = rv / 2;
    result.summary.rv_value = rv;
    result.sale_age = 4;
    return squad_entry_of(player, result);
}

// Makes players who differ by their position: index i is named "Spieler i+1", has level i % 20 and
// an RV of 100 + i. "Spieler 2" therefore has level 1 and RV 101. The modulo keeps the level
// within 0 to 19 even for the lists of thousands of players.
std::vector<SquadEntry> rows_of(int players) {
    std::vector<SquadEntry> rows;
    for (int i = 0; i < players; ++i) {
        const std::string name = "Spieler " + std::to_string(i + 1);
        rows.push_back(valued(name.c_str(), static_cast<int16_t>(i % 20), 100 + i));
    }
    return rows;
}

SquadList squad_of(int players) {
    return SquadList(rows_of(players));
}

// Reads in binary mode, so that two calls before and after an operation show whether it changed a
// single byte of the file.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A fresh directory with a database target over the host's files, as the program has it.
struct HostDatabase : ::testing::Test {
    fs::path dir;
    RealFileSystem files;
    CsvTarget csv{files, {"Standard", "Standard"}, [](const std::string&) { return false; }};
    DatabaseSetup setup{DatabaseMedium::host_files, fixed_clock("2026-12-18 20:15:00")};
    SquadStoreTarget target{csv, setup, false};
    Parameters params;
    TradeValueTable table = builtin_trade_value_table;
    SquadModel model{params, table};
    // Each save of save() is another week: a week saved again replaces its snapshot.
    int16_t next_season = 1;

    HostDatabase() {
        // The process number and the test's name keep the directories of tests running side by
        // side apart. What an earlier run may have left under the same name is removed first, as
        // many tests count on starting without a kader.db.
        dir = fs::temp_directory_path() /
              ("kef-db-test-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~HostDatabase() override {
        // Entries cannot be deleted from a directory without write permission, which one of the
        // tests takes away, so the owner's rights are given back before the removal.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }

    // The word has no extension, so every save and comparison also passes through the completion
    // in open_squad_database, which must arrive at the file that path() names.
    std::string word() const { return (dir / "kader").string(); }
    fs::path path() const { return dir / "kader.db"; }

    std::string save(const SquadList& squad, Outcome* outcome = nullptr) {
        model.season = next_season++;
        return capture_output([&](Output& out) {
            const Outcome saved = save_squad(squad, model, target, LineText::as_is(word()), out);
            if (outcome != nullptr) *outcome = saved;
        });
    }
    std::string compare(const SquadList& squad, std::string_view number = "",
                        Outcome* outcome = nullptr) {
        return capture_output([&](Output& out) {
            const Outcome compared = compare_squad(squad, SquadOrder::rv, model, target,
                                                   LineText::as_is(word()), number, out);
            if (outcome != nullptr) *outcome = compared;
        });
    }
    // The snapshots of the file and the players of each, read with SQLite itself.
    std::vector<int64_t> players_per_snapshot() {
        Database db;
        EXPECT_EQ(StoreStatus::ok, db.open_file(path().string(), false, false));
        std::vector<SquadHistoryLine> lines;
        EXPECT_EQ(StoreStatus::ok, squad_history(db, lines));
        std::vector<int64_t> players;
        for (const SquadHistoryLine& line : lines)
            players.push_back(line.players);
        return players;
    }
    std::string shown_name() const { return path().string(); }
};

TEST_F(HostDatabase, SavesNumberedSnapshotsAndReadsThemBack) {
    std::vector<SquadEntry> rows = rows_of(3);
    rows[1].set_wert_words("2 5");
    const SquadList squad(rows);
    EXPECT_EQ(shown_name() + ": Stand 1 mit 3 Spielern gespeichert.\n", save(squad));
    EXPECT_EQ(shown_name() + ": Stand 2 mit 1 Spieler gespeichert.\n", save(squad_of(1)));

    Database db;
    ASSERT_EQ(StoreStatus::ok, db.open_file(path().string(), false, false));
    std::optional<int64_t> last;
    ASSERT_EQ(StoreStatus::ok, last_snapshot_number(db, last));
    EXPECT_EQ(2, last);
    std::optional<Snapshot> first;
    ASSERT_EQ(StoreStatus::ok, read_snapshot(db, 1, first));
    ASSERT_TRUE(first);
    EXPECT_EQ("2026-12-18 20:15:00", first->header.time);
    EXPECT_EQ(parameter_text(params), first->header.parameters);
    EXPECT_EQ(trade_value_text(table), first->header.trade_values);
    ASSERT_EQ(3u, first->rows.size());
    const SnapshotRow& row = first->rows[1];
    EXPECT_EQ("Spieler 2", row.name);
    EXPECT_EQ("M III 1", row.display);
    EXPECT_EQ(": 'Spieler 2' M III 1", row.entry_line);
    EXPECT_EQ("wert 2 5 -h", row.wert_line);
    EXPECT_EQ(25, row.nl_value);
    EXPECT_EQ(50, row.gh_value);
    EXPECT_EQ(101, row.rv_value);
    EXPECT_EQ(std::nullopt, row.trained_age);
    EXPECT_EQ(std::optional<int16_t>(4), row.sale_age);
    EXPECT_EQ("kein Training, Verkauf IV", row.course);
    std::optional<Snapshot> missing;
    ASSERT_EQ(StoreStatus::ok, read_snapshot(db, 3, missing));
    EXPECT_FALSE(missing);

    int64_t version = 0;
    Statement pragma(db, "PRAGMA user_version");
    ASSERT_EQ(Statement::Step::row, pragma.step());
    version = pragma.integer(0);
    EXPECT_EQ(snapshot_schema_version, version);
}

// A file that kef of version 1 wrote: its schema and one snapshot of it, as it saved them.
constexpr const char* version_1_file = R"sql(
CREATE TABLE stand (nummer INTEGER PRIMARY KEY, zeit TEXT NOT NULL, runde INTEGER NOT NULL,
    abschnitt INTEGER NOT NULL, parameter TEXT NOT NULL, handelswerte TEXT NOT NULL);
CREATE TABLE spieler (stand INTEGER NOT NULL REFERENCES stand (nummer), zeile INTEGER NOT NULL,
    name TEXT NOT NULL, name_cp437 BLOB NOT NULL, anzeige TEXT NOT NULL, eingabe TEXT NOT NULL,
    wert TEXT NOT NULL, nl_wert INTEGER NOT NULL, gh_wert INTEGER NOT NULL,
    rv_wert INTEGER NOT NULL, training_bis INTEGER, verkauf INTEGER, laufbahn TEXT NOT NULL,
    PRIMARY KEY (stand, zeile)) WITHOUT ROWID;
CREATE INDEX spieler_name ON spieler (stand, name_cp437);
INSERT INTO stand VALUES (1, '2026-12-11 20:15:00', 1, 1, 'p', 't');
INSERT INTO spieler VALUES (1, 1, 'Spieler 1', 'Spieler 1', 'M III 0', ': ''Spieler 1'' M III 0',
    'wert -h', 25, 50, 100, NULL, 4, 'kein Training, Verkauf IV');
PRAGMA application_id = 1801807393;
PRAGMA user_version = 1;
)sql";

// The first save into a file of version 1 brings it up to version 2 in its transaction; the
// older snapshot keeps its values, its season stays unknown, so no save of a week replaces it.
TEST_F(HostDatabase, AFileOfVersion1IsBroughtUpToDateByItsFirstSave) {
    {
        Database db;
        ASSERT_EQ(StoreStatus::ok, db.open_file(path().string(), true, true));
        ASSERT_EQ(StoreStatus::ok, db.execute(version_1_file));
    }
    std::optional<Snapshot> old;
    {
        Database db;
        ASSERT_EQ(StoreStatus::ok, db.open_file(path().string(), false, false));
        ASSERT_EQ(StoreStatus::ok, read_snapshot(db, 1, old));
        ASSERT_TRUE(old);
        EXPECT_EQ(std::nullopt, old->header.season);
    }
    model.season = 1;
    EXPECT_EQ(shown_name() + ": Stand 2 mit 1 Spieler gespeichert.\n",
              capture_output([&](Output& out) {
                  save_squad(squad_of(1), model, target, LineText::as_is(word()), out);
              }));
    Database db;
    ASSERT_EQ(StoreStatus::ok, db.open_file(path().string(), false, false));
    Statement version(db, "PRAGMA user_version");
    ASSERT_EQ(Statement::Step::row, version.step());
    EXPECT_EQ(2, version.integer(0));
    std::optional<Snapshot> kept, added;
    ASSERT_EQ(StoreStatus::ok, read_snapshot(db, 1, kept));
    ASSERT_EQ(StoreStatus::ok, read_snapshot(db, 2, added));
    ASSERT_TRUE(kept && added);
    EXPECT_EQ(old->header.time, kept->header.time);
    ASSERT_EQ(1u, kept->rows.size());
    EXPECT_EQ(100, kept->rows[0].rv_value);
    EXPECT_FALSE(kept->rows[0].passed_over);
    EXPECT_EQ(std::optional<int16_t>(1), added->header.season);
}

// The same season and round saved again is that week's snapshot, replaced with its number;
// a marked row keeps its mark in the file.
TEST_F(HostDatabase, AWeekSavedAgainReplacesItsSnapshot) {
    save(squad_of(2));
    std::vector<SquadEntry> rows = rows_of(3);
    rows[2].passed_over = true;
    Snapshot again = snapshot_of(SquadList(rows), model, "2026-12-19 10:00:00");
    Database db;
    ASSERT_EQ(StoreStatus::ok, db.open_file(path().string(), true, false));
    SchemaState state = SchemaState::empty;
    bool replaced = false;
    ASSERT_EQ(StoreStatus::ok, save_snapshot(db, again, state, replaced));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(1, again.header.number);
    std::optional<Snapshot> read;
    ASSERT_EQ(StoreStatus::ok, read_snapshot(db, 1, read));
    ASSERT_TRUE(read);
    EXPECT_EQ("2026-12-19 10:00:00", read->header.time);
    ASSERT_EQ(3u, read->rows.size());
    EXPECT_TRUE(read->rows[2].passed_over);
    bool found = false;
    EXPECT_EQ(StoreStatus::ok, remove_snapshot(db, 1, state, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(StoreStatus::ok, remove_snapshot(db, 1, state, found));
    EXPECT_FALSE(found);
    db = Database();
    EXPECT_TRUE(players_per_snapshot().empty());
}

TEST_F(HostDatabase, ComparesWithTheLastOrAChosenSnapshot) {
    Parameters other = params;
    other.geduld = 90;
    std::vector<SquadEntry> rows = rows_of(3);
    save(SquadList(rows));
    // The old list had RV 100, 101 and 102. This row rises from 100 to 130, which gives +30 for
    // RV, 65 - 50 = +15 for GH and 32 - 25 = +7 for NL.
    rows[0] = valued("Spieler 1", 1, 130);  // changed
    rows.erase(rows.begin() + 2);           // gone
    rows.push_back(valued("Neu", 7, 50));   // new
    const SquadList now(rows);
    const std::string shown = shown_name();
    // The totals cover the whole lists, so the player who is gone counts in the old sum and the
    // new one in the new sum: RV 130 + 101 + 50 = 281 against 303 gives -22, GH 140 against 151
    // gives -11, and NL 69 against 75 gives -6. The new player shows "neu" in place of a
    // difference, and the one who is gone is listed below the sum with his old values.
    EXPECT_EQ(shown +
                  ": Vergleich mit Stand 1 vom 2026-12-18 20:15:00\n"
                  "Spieler           NL-Wert    +/- GH-Wert    +/- RV-Wert    +/-\n"
                  "Spieler 1 M III 1      32     +7      65    +15     130    +30\n"
                  "Spieler 2 M III 1      25      0      50      0     101      0\n"
                  "Neu       M III 7      12    neu      25    neu      50    neu\n"
                  "Summe (3 Spieler)      69     -6     140    -11     281    -22\n"
                  "Nicht mehr bewertet:\n"
                  "Spieler 3 M III 2      25             51            102\n",
              compare(now));
    // Makes a second snapshot, so that asking for "1" below picks one that is not the last.
    save(now);
    // Snapshot 1 under other parameters: one line says so.
    SquadModel changed{other, table};
    const std::string text = capture_output([&](Output& out) {
        compare_squad(now, SquadOrder::rv, changed, target, LineText::as_is(word()), "1", out);
    });
    EXPECT_TRUE(text.starts_with(shown + ": Vergleich mit Stand 1 vom")) << text;
    EXPECT_TRUE(text.ends_with("Stand 1 galt mit anderen Parametern.\n")) << text;
    Outcome outcome = Outcome::ok;
    // Only snapshots 1 and 2 exist. An unknown number counts as refused, not failed, since the
    // file itself could be read.
    EXPECT_EQ(shown + ": kein Stand 7.\n", compare(now, "7", &outcome));
    EXPECT_EQ(Outcome::refused, outcome);
}

// Without a file there is nothing to compare with, and that is no error: the first week of
// the routine runs under -e.
TEST_F(HostDatabase, AnEmptyListIsNotSavedAndAMissingFileNotCompared) {
    Outcome outcome = Outcome::ok;
    EXPECT_EQ("Liste ist leer.\n", save(SquadList{}, &outcome));
    EXPECT_EQ(Outcome::refused, outcome);
    EXPECT_EQ(shown_name() + ": noch kein Stand gespeichert; nichts verglichen.\n",
              compare(squad_of(1), "", &outcome));
    EXPECT_EQ(Outcome::ok, outcome);
    EXPECT_FALSE(fs::exists(path()));
}

// A system clock outside the years 1 to 9999 gives no time of the form: nothing is saved, and a
// file that the save would have made is not left behind.
TEST_F(HostDatabase, AClockWithoutATimeSavesNoSnapshot) {
    const std::string refused =
        shown_name() +
        ": Die Uhr des Systems zeigt kein Jahr von 1 bis 9999; kein Stand gespeichert.\n";
    setup.clock = [] { return std::string(); };
    Outcome outcome = Outcome::ok;
    EXPECT_EQ(refused, save(squad_of(2), &outcome));
    EXPECT_EQ(Outcome::failed, outcome);
    EXPECT_FALSE(fs::exists(path()));
    setup.clock = fixed_clock("2026-12-18 20:15:00");
    save(squad_of(2));
    setup.clock = [] { return std::string(); };
    EXPECT_EQ(refused, save(squad_of(3)));
    EXPECT_EQ(std::vector<int64_t>{2}, players_per_snapshot());
}

// Files that are no database of kef's are refused with one message and left as they were.
TEST_F(HostDatabase, RefusesFilesThatAreNoKefDatabaseAndLeavesThemUntouched) {
    const auto sqlite = [this](const char* sql) {
        Database db;
        ASSERT_EQ(StoreStatus::ok, db.open_file(path().string(), true, true));
        ASSERT_EQ(StoreStatus::ok, db.execute(sql));
    };
    const auto text_file = [this](const std::string& bytes) {
        std::ofstream(path(), std::ios::binary) << bytes;
    };
    const std::string foreign = ": keine Kader-Datenbank von kef.\n";
    const std::string future = ": Kader-Datenbank einer neueren kef-Version.\n";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string message;
    };
    const Case cases[] = {
        {"a text file", [&] { text_file("Meier M III 5\nHuber T II 3\n"); }, foreign},
        {"another program's database",
         [&] { sqlite("CREATE TABLE kunden (name TEXT); INSERT INTO kunden VALUES ('x');"); },
         foreign},
        {"a newer schema",
         [&] {
             sqlite(
                 "CREATE TABLE stand (nummer INTEGER PRIMARY KEY); "
                 "PRAGMA application_id = 1801807393; PRAGMA user_version = 3;");
         },
         future},
        {"a damaged database",
         [&] {
             save(squad_of(2));
             std::string bytes = file_bytes(path());
             for (std::size_t i = 100; i < bytes.size(); i += 7)
                 bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
             text_file(bytes);
         },
         foreign},
        {"a truncated header", [&] { text_file("SQLite format 3"); }, foreign},
        // kef's marks over what its statements cannot use.
        {"a view named stand",
         [&] {
             save(squad_of(2));
             sqlite("ALTER TABLE stand RENAME TO alt; CREATE VIEW stand AS SELECT * FROM alt;");
         },
         foreign},
        {"the index dropped",
         [&] {
             save(squad_of(2));
             sqlite("DROP INDEX spieler_name;");
         },
         foreign},
    };
    for (const Case& c : cases) {
        fs::remove(path());
        c.make();
        const std::string before = file_bytes(path());
        Outcome saved = Outcome::ok, compared = Outcome::ok;
        EXPECT_EQ(shown_name() + c.message, save(squad_of(1), &saved)) << c.what;
        EXPECT_EQ(shown_name() + c.message, compare(squad_of(1), "", &compared)) << c.what;
        EXPECT_EQ(Outcome::refused, saved) << c.what;
        EXPECT_EQ(Outcome::refused, compared) << c.what;
        EXPECT_EQ(before, file_bytes(path())) << c.what;
        EXPECT_FALSE(fs::exists(dir / "kader.db-journal")) << c.what;
    }
}

// liste -v, liste -a and chronik -a print a title, then work through every row or Stand before
// they print the table: the title reaches one who follows the output meanwhile.
TEST_F(HostDatabase, TheTitleOfAComparisonReachesItsFollowerWhileTheRowsAreWorkedThrough) {
    SquadList squad = squad_of(3);
    save(squad);
    squad = squad_of(4);
    save(squad);
    struct Case {
        const char* what;
        std::function<void(Output&)> run;
        std::string rest;  // where the text that follows the title begins
    };
    const Case cases[] = {
        {"liste -v",
         [&](Output& out) {
             compare_squad(squad, SquadOrder::rv, model, target, LineText::as_is(word()), "1", out);
         },
         "\nSpieler"},
        {"liste -a",
         [&](Output& out) {
             split_squad_changes(squad, SquadOrder::rv, model, target, LineText::as_is(word()), "1",
                                 out);
         },
         "\n"},
        {"chronik -a",
         [&](Output& out) {
             const std::string rest = "'Spieler 1' -a -d " + word();
             chronik_command(squad_key(PlayerRecord{}, {}), target, out, LineText::as_is(rest));
         },
         "\n\x8Enderungen je Stand"},
    };
    for (const Case& c : cases) {
        const std::string whole = capture_output(c.run);
        const std::size_t title_end = whole.find(c.rest);
        ASSERT_NE(std::string::npos, title_end) << c.what << ":\n" << whole;
        FollowedOutput followed;
        c.run(followed.out());
        EXPECT_EQ(whole.substr(0, title_end + 1), followed.reached()) << c.what;
    }
}

// Values that kef never writes, whose sums overflow: the squad's chronicle refuses the file as
// another program's, and a read is never reported as a failure to write.
TEST_F(HostDatabase, AReadThatFailsIsNoWriteFailure) {
    save(squad_of(2));
    {
        Database db;
        ASSERT_EQ(StoreStatus::ok, db.open_file(path().string(), true, false));
        ASSERT_EQ(StoreStatus::ok, db.execute("UPDATE spieler SET nl_wert = 9223372036854775807"));
    }
    Outcome outcome = Outcome::ok;
    EXPECT_EQ(shown_name() + ": keine Kader-Datenbank von kef.\n", capture_output([&](Output& out) {
                  const std::string rest = "-kd " + word();
                  outcome = chronik_command(squad_key(PlayerRecord{}, {}), target, out,
                                            LineText::as_is(rest));
              }));
    EXPECT_EQ(Outcome::refused, outcome);
    EXPECT_EQ("x: Datei kann nicht gelesen werden.\n", capture_output([](Output& out) {
                  report_store_status(StoreStatus::cannot_write, "x", false, out);
              }));
}

TEST_F(HostDatabase, AnEmptyFileOrDatabaseHasNoSnapshotAndTakesTheFirst) {
    std::ofstream(path(), std::ios::binary).flush();
    Outcome outcome = Outcome::refused;
    EXPECT_EQ(shown_name() + ": noch kein Stand gespeichert; nichts verglichen.\n",
              compare(squad_of(1), "", &outcome));
    EXPECT_EQ(Outcome::ok, outcome);
    EXPECT_EQ(shown_name() + ": noch kein Stand gespeichert.\n", capture_output([&](Output& out) {
                  const std::string rest = "-kd " + word();
                  outcome = chronik_command(squad_key(PlayerRecord{}, {}), target, out,
                                            LineText::as_is(rest));
              }));
    EXPECT_EQ(Outcome::refused, outcome);
    EXPECT_EQ(shown_name() + ": Stand 1 mit 2 Spielern gespeichert.\n", save(squad_of(2)));
    EXPECT_EQ((std::vector<int64_t>{2}), players_per_snapshot());
}

// A disk that fills up during a save: the save is reported as a write failure and rolled
// back, and every earlier snapshot stays.
TEST_F(HostDatabase, AFullDiskDuringASaveLeavesTheEarlierSnapshots) {
    save(squad_of(2));
    const std::string before = file_bytes(path());
    Database db;
    ASSERT_EQ(StoreStatus::ok, db.open_file(path().string(), true, false));
    // The file may grow by a few pages only, as on a disk with little room left.
    Statement limit(db, "PRAGMA max_page_count = 8");
    ASSERT_EQ(Statement::Step::row, limit.step());
    // 2000 players need far more than the allowed pages, so the failure comes while rows are being
    // written, after the transaction has begun.
    Snapshot big = snapshot_of(squad_of(2000), model, "2026-12-19 10:00:00");
    SchemaState state = SchemaState::empty;
    EXPECT_EQ(StoreStatus::cannot_write, save_snapshot(db, big, state));
    EXPECT_EQ("x: Datei kann nicht geschrieben werden.\n", capture_output([&](Output& out) {
                  report_store_status(StoreStatus::cannot_write, "x", true, out);
              }));
    // Closes the connection before the file is read, so that the bytes compared are what the
    // rollback finally left.
    db = Database();
    EXPECT_EQ(before, file_bytes(path()));
    EXPECT_EQ((std::vector<int64_t>{2}), players_per_snapshot());
}

// A kef killed in the middle of its saves: every snapshot that was saved is whole, and the
// next save goes on from them.
TEST_F(HostDatabase, AKillDuringASaveLeavesEveryEarlierSnapshotWholeAndReadable) {
    save(squad_of(5));
    const SquadList big = squad_of(3000);
    for (const int delay_us : {2000, 8000, 20000}) {
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            for (model.season = static_cast<int16_t>(delay_us);; ++model.season)
                capture_output([&](Output& out) {
                    save_squad(big, model, target, LineText::as_is(word()), out);
                });
        }
        usleep(static_cast<useconds_t>(delay_us));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // And one killed for certain in the middle of its transaction, with its pages already in
    // the file (a cache of one page spills them) and its journal beside it.
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        Database db;
        db.open_file(path().string(), true, false);
        db.execute("PRAGMA cache_size = 1");
        db.execute("BEGIN IMMEDIATE");
        db.execute("UPDATE spieler SET rv_wert = -1");
        db.execute("DELETE FROM stand");
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(dir / "kader.db-journal"));
    // The comparison reads the file (rolling the journal back) and finds the last snapshot.
    EXPECT_NE(std::string::npos, compare(squad_of(1)).find(": Vergleich mit Stand "));
    EXPECT_FALSE(fs::exists(dir / "kader.db-journal"));
    const std::vector<int64_t> players = players_per_snapshot();
    ASSERT_FALSE(players.empty());
    EXPECT_EQ(5, players.front());
    for (std::size_t i = 1; i < players.size(); ++i)
        EXPECT_EQ(3000, players[i]) << i;
    EXPECT_EQ(shown_name() + ": Stand " + std::to_string(players.size() + 1) +
                  " mit 1 Spieler gespeichert.\n",
              save(squad_of(1)));
    Database db;
    ASSERT_EQ(StoreStatus::ok, db.open_file(path().string(), false, false));
    Statement check(db, "PRAGMA integrity_check");
    ASSERT_EQ(Statement::Step::row, check.step());
    EXPECT_EQ("ok", check.text(0));
}

// Two kef saving into one file at the same time: the second waits for the first, and both
// saves arrive, each whole and with its own number.
TEST_F(HostDatabase, TwoProgramsSavingAtOnceWaitForEachOther) {
    constexpr int saves = 15;
    const SquadList squads[] = {squad_of(300), squad_of(400)};
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_NE(-1, children[i]);
        if (children[i] == 0) {
            int failures = 0;
            for (int n = 0; n < saves; ++n) {
                model.season = static_cast<int16_t>(100 * (i + 1) + n);
                const std::string text = capture_output([&](Output& out) {
                    if (save_squad(squads[i], model, target, LineText::as_is(word()), out) !=
                        Outcome::ok) {
                        ++failures;
                    }
                });
                if (text.find("gespeichert") == std::string::npos) ++failures;
            }
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<int64_t> players = players_per_snapshot();
    ASSERT_EQ(2u * saves, players.size());
    EXPECT_EQ(saves, std::count(players.begin(), players.end(), 300));
    EXPECT_EQ(saves, std::count(players.begin(), players.end(), 400));
}

// A locked file that stays locked beyond the busy timeout is reported, and nothing is saved.
TEST_F(HostDatabase, AFileLockedBeyondTheTimeoutIsReported) {
    save(squad_of(1));
    Database holder;
    ASSERT_EQ(StoreStatus::ok, holder.open_file(path().string(), true, false));
    ASSERT_EQ(StoreStatus::ok, holder.execute("BEGIN EXCLUSIVE"));
    Database second;
    ASSERT_EQ(StoreStatus::ok, second.open_file(path().string(), true, false));
    second.set_busy_timeout(50);
    Snapshot snapshot = snapshot_of(squad_of(1), model, "2026-12-19 10:00:00");
    SchemaState state = SchemaState::empty;
    EXPECT_EQ(StoreStatus::busy, save_snapshot(second, snapshot, state));
    EXPECT_EQ(
        "x: Datei ist von einem anderen Programm gesperrt.\n", capture_output([&](Output& out) {
            EXPECT_EQ(Outcome::failed, report_store_status(StoreStatus::busy, "x", true, out));
        }));
    holder.execute("ROLLBACK");
    EXPECT_EQ((std::vector<int64_t>{1}), players_per_snapshot());
}

// A first save makes its file; when another kef fills that file in the meantime (here while
// the save reads its clock, between opening the file and saving into it) and this save then
// fails, the other kef's database stays: a save removes only the file it made, as it left it.
TEST_F(HostDatabase, AFailedFirstSaveLeavesAFileThatAnotherProgramFilled) {
    setup.clock = [this] {
        Database other;
        EXPECT_EQ(StoreStatus::ok, other.open_file(path().string(), true, false));
        EXPECT_EQ(StoreStatus::ok, other.execute("CREATE TABLE kunden (name TEXT); "
                                                 "INSERT INTO kunden VALUES ('Meier');"));
        return std::string("2026-12-19 10:00:00");
    };
    Outcome outcome = Outcome::ok;
    EXPECT_EQ(shown_name() + ": keine Kader-Datenbank von kef.\n", save(squad_of(1), &outcome));
    EXPECT_EQ(Outcome::refused, outcome);
    ASSERT_TRUE(fs::exists(path()));
    Database db;
    ASSERT_EQ(StoreStatus::ok, db.open_file(path().string(), false, false));
    Statement customers(db, "SELECT name FROM kunden");
    ASSERT_EQ(Statement::Step::row, customers.step());
    EXPECT_EQ("Meier", customers.text(0));
}

// A database with a second name is not saved into: a save cut off would leave its journal
// beside one name only, and the other would read the file torn. It is still read.
TEST_F(HostDatabase, ASaveIntoAFileWithTwoNamesIsRefusedAndItIsStillRead) {
    save(squad_of(2));
    const std::string before = file_bytes(path());
    fs::create_hard_link(path(), dir / "zweiter-name.db");
    Outcome outcome = Outcome::ok;
    EXPECT_EQ(shown_name() + ": hat mehrere Namen (harte Links) und nimmt keinen Stand auf.\n",
              save(squad_of(1), &outcome));
    EXPECT_EQ(Outcome::refused, outcome);
    EXPECT_EQ(before, file_bytes(path()));
    EXPECT_NE(std::string::npos, compare(squad_of(1)).find(": Vergleich mit Stand 1 vom"));
}

// Runs check in a child process that must end within a few seconds, and expects it to
// succeed: a check that hangs fails instead of holding up the tests.
template <class Check>
void within_seconds(Check check) {
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        alarm(10);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A database, its journal or the files of write-ahead mode that are no regular file (a FIFO
// would block the open for good, a directory is no journal) are refused at once, by a save and
// by a read alike, and nothing is made.
TEST_F(HostDatabase, AFifoOrDirectoryInPlaceOfTheDatabaseOrItsJournalIsRefusedAtOnce) {
    const std::string refusal =
        ": ist keine gewöhnliche Datei; die Datenbank wird nicht geöffnet.\n"_cp;
    struct Case {
        std::string name;  // the file that is no regular file
        bool fifo;         // else a directory
        bool saved_before;
    };
    const Case cases[] = {
        {"kader.db", true, false},         {"kader.db-journal", true, true},
        {"kader.db-journal", true, false}, {"kader.db-wal", true, true},
        {"kader.db-shm", true, true},      {"kader.db-journal", false, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.saved_before) save(squad_of(1));
        const fs::path odd = dir / c.name;
        if (c.fifo) {
            ASSERT_EQ(0, mkfifo(odd.c_str(), 0644)) << c.name;
        } else {
            fs::create_directory(odd);
        }
        const std::string message = odd.string() + refusal;
        within_seconds([&] {
            Outcome saved = Outcome::ok, compared = Outcome::ok;
            return save(squad_of(2), &saved) == message && saved == Outcome::refused &&
                   compare(squad_of(2), "", &compared) == message && compared == Outcome::refused;
        });
        EXPECT_EQ(c.saved_before || c.name == "kader.db", fs::exists(path())) << c.name;
    }
}

// Runs check in a child process that cannot pass over file permissions (as root it becomes
// nobody), and expects it to succeed.
template <class Check>
void as_ordinary_user(Check check) {
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        // The group is changed before the user, because after setuid the process no longer has the
        // right to change its group. Exit code 3 tells a failed change apart from a check that
        // failed, which gives 1. The child takes the loss of rights with it, and the test process
        // keeps its own.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(HostDatabase, AReadOnlyFileOrDirectoryGivesTheWriteFailure) {
    save(squad_of(2));
    const std::string before = file_bytes(path());
    const std::string cannot_write = shown_name() + ": Datei kann nicht geschrieben werden.\n";
    const std::string cannot_open = shown_name() + ": Datei kann nicht geöffnet werden.\n"_cp;
    const auto saves_with = [this](const std::string& message, bool read_back) {
        Outcome outcome = Outcome::ok;
        const std::string text = save(squad_of(1), &outcome);
        const bool compared =
            !read_back ||
            compare(squad_of(1)).find(": Vergleich mit Stand 1 vom") != std::string::npos;
        return text == message && outcome == Outcome::failed && compared;
    };
    fs::permissions(dir, fs::perms::all);
    // A read-only file in a writable directory: it is still read.
    fs::permissions(path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    as_ordinary_user([&] { return saves_with(cannot_write, true); });
    // A writable file in a read-only directory, where no journal can be made.
    fs::permissions(path(), fs::perms::all);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    as_ordinary_user([&] { return saves_with(cannot_write, true); });
    // A new file in a read-only directory cannot be made: it cannot be written, as the others.
    as_ordinary_user([&] {
        const std::string other = (dir / "neu").string();
        const std::string text = capture_output([&](Output& out) {
            save_squad(squad_of(1), model, target, LineText::as_is(other), out);
        });
        return text == other + ".db: Datei kann nicht geschrieben werden.\n";
    });
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(before, file_bytes(path()));
    EXPECT_FALSE(fs::exists(dir / "neu.db"));
}

}  // namespace
}  // namespace kef

#else

namespace kef {
namespace {

// Stands in for the whole suite in a build without SQLite, so that the test run names the reason
// and the remedy instead of silently having fewer tests.
TEST(HostDatabase, NeedsSqlite) {
    KEF_SKIP_UNLESS(false,
                    "kef is built without SQLite: apt-get install libsqlite3-dev, then "
                    "configure again");
}

}  // namespace
}  // namespace kef

#endif
