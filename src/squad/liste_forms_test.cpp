// The database forms in a run over the in-memory file system, where a database is a file's
// bytes: what a save keeps of each row, names as typed, and a file that cannot be written.
#include "squad/liste_forms.h"

#include <gtest/gtest.h>

#include "io/workbook.h"
#include "squad/snapshots.h"
#include "testing/in_memory.h"
#include "testing/optional_parts.h"
#include "text/cp437.h"

namespace kef {
namespace {

std::optional<Snapshot> snapshot_in(const std::string& bytes, int64_t number) {
    Database db;
    EXPECT_EQ(StoreStatus::ok, db.open_image(bytes));
    std::optional<Snapshot> snapshot;
    EXPECT_EQ(StoreStatus::ok, read_snapshot(db, number, snapshot));
    return snapshot;
}

// Under UTF-8 the database keeps the name as typed beside its CP437 form, and the entry line
// writes the typed spelling; under CP437 both are the CP437 name's letters.
constexpr const char* without_sqlite =
    "kef is built without SQLite: apt-get install libsqlite3-dev, then configure again";

TEST(ListeForms, ASaveKeepsTheNameAsTypedAndItsCp437Form) {
    KEF_SKIP_UNLESS(database_built(), without_sqlite);
    for (const bool utf8 : {true, false}) {
        MemoryFileSystem files;
        const std::string typed = utf8 ? "Łukasz Müller" : "Müller"_cp;
        files.files["job.kef"] = ": '" + typed + "' M iii 5\nwert 4\nliste -s\n";
        const InMemoryRun run = run_in_memory(files, {"-z", "job.kef"}, "", utf8);
        ASSERT_EQ(0, run.status) << run.err;
        const auto snapshot = snapshot_in(files.files["kader.db"], 1);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(memory_clock_time, snapshot->header.time);
        EXPECT_EQ(1, snapshot->header.round);
        ASSERT_EQ(1u, snapshot->rows.size());
        const SnapshotRow& row = snapshot->rows[0];
        EXPECT_EQ(utf8 ? "Łukasz Müller" : "Müller", row.name);
        EXPECT_EQ(utf8 ? "?ukasz M\x81ller" : "M\x81ller", row.name_cp437);
        EXPECT_EQ(utf8 ? ": 'Łukasz Müller' M III 5" : ": 'Müller' M III 5", row.entry_line);
        EXPECT_EQ("wert 4 -h", row.wert_line);
        EXPECT_EQ(std::optional<int16_t>(4), row.trained_age);
    }
}

// Under UTF-8 the CSV file and the workbook keep a name as typed; under CP437 the CP437 name's
// letters, as ever.
TEST(ListeForms, TheCsvFileKeepsTheNameAsTyped) {
    for (const bool utf8 : {true, false}) {
        MemoryFileSystem files;
        const std::string typed = utf8 ? "Łukasz Müller" : "Müller"_cp;
        files.files["job.kef"] = ": '" + typed + "' M iii 5\nwert -h\nliste -c kader\n";
        ASSERT_EQ(0, run_in_memory(files, {"-z", "job.kef"}, "", utf8).status);
        const std::string name = utf8 ? "\r\nŁukasz Müller;M III 5;" : "\r\nMüller;M III 5;";
        EXPECT_NE(std::string::npos, files.files["kader.csv"].find(name))
            << files.files["kader.csv"];
    }
}

// A database file that cannot be written keeps its earlier snapshots; a refused or failed
// save reports its one message and is an error for -e.
TEST(ListeForms, AFileThatCannotBeWrittenKeepsItsSnapshots) {
    KEF_SKIP_UNLESS(database_built(), without_sqlite);
    MemoryFileSystem files;
    files.files["job.kef"] = ": 'Keller' T iv 9\nwert -h\nliste -s\n";
    ASSERT_EQ(0, run_in_memory(files, {"-z", "job.kef"}, "").status);
    const std::string first = files.files["kader.db"];
    files.files["job.kef"] = ": 'Keller' T iv 9\nwert -h\nliste -s\necho nie\n";
    files.write_limits["kader.db.tmp"] = 100;
    const InMemoryRun run = run_in_memory(files, {"-e", "-z", "job.kef"}, "");
    EXPECT_EQ(2, run.status);
    EXPECT_NE(std::string::npos, run.out.find("kader.db: Datei kann nicht geschrieben werden.\n"))
        << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("nie"));
    EXPECT_EQ(first, files.files["kader.db"]);
    EXPECT_FALSE(files.files.contains("kader.db.tmp"));
    EXPECT_TRUE(snapshot_in(first, 1));
}

// chronik -c with a workbook's name writes the history as a workbook, sheet "Chronik".
TEST(ListeForms, ChronikWritesAWorkbookForAnXlsxName) {
    KEF_SKIP_UNLESS(database_built(), without_sqlite);
    KEF_SKIP_UNLESS(workbooks_built(),
                    "kef is built without libxlsxwriter: apt-get install "
                    "libxlsxwriter-dev, then configure again");
    MemoryFileSystem files;
    files.files["job.kef"] =
        ": 'Keller' T iv 9\nwert -h\nliste -s\nchronik -c keller.xlsx\nchronik -kc kader.XLSX\n";
    const InMemoryRun run = run_in_memory(files, {"-e", "-z", "job.kef"}, "");
    ASSERT_EQ(0, run.status) << run.out;
    for (const char* name : {"keller.xlsx", "kader.XLSX"}) {
        EXPECT_TRUE(files.files[name].starts_with("PK")) << name;  // a zip archive
        EXPECT_NE(std::string::npos, files.files[name].find("xl/worksheets/sheet1.xml")) << name;
    }
}

// A save reports what it did in one line; a kef without SQLite says instead that it keeps no
// databases, and that is an error for -e.
TEST(ListeForms, ASaveSaysWhatItDidOrThatThisKefKeepsNoDatabase) {
    MemoryFileSystem files;
    files.files["job.kef"] = ": 'Keller' T iv 9\nwert -h\nliste -s\n";
    const InMemoryRun run = run_in_memory(files, {"-e", "-z", "job.kef"}, "");
    const std::string said =
        database_built() ? "kader.db: Stand 1 mit 1 Spieler gespeichert.\n"
                         : "kader.db: Kader-Datenbanken führt dieses kef nicht (ohne SQLite "
                           "gebaut).\n"_cp;
    EXPECT_EQ(database_built() ? 0 : 2, run.status);
    EXPECT_TRUE(run.out.ends_with(said)) << run.out;
}

}  // namespace
}  // namespace kef
