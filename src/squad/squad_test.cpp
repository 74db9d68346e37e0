#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "squad/liste.h"
#include "squad/squad_list.h"
#include "testing/capture.h"
#include "testing/memory_files.h"
#include "testing/quiet.h"
#include "text/cp437.h"

namespace kef {

void PrintTo(const SquadEntry& e, std::ostream* os) {
    *os << '{' << e.name() << '|' << e.display() << ' ' << e.nl_value << ' ' << e.gh_value << ' '
        << e.rv_value << ' ' << e.trained_age << ' ' << e.sale_age << '}';
}

namespace {

// The entry of a valued player, as wert puts it in the list.
SquadEntry valued(PlayerRecord player, const char* name, int32_t nl, int32_t gh, int32_t rv,
                  int16_t trained = never_trained, int16_t sold = no_sale) {
    // The record is a copy, so naming it leaves the caller's alone. The name must be set before
    // squad_entry_of, which derives name, display and name_typed from the record.
    player.name.set(name);
    WertResult result;
    result.nl_value = nl;
    result.gh_value = gh;
    result.summary.rv_value = rv;
    result.trained_age = trained;
    result.sale_age = sold;
    return squad_entry_of(player, result);
}

// A row of the player whose display is given (entered as his line), or of a player of no
// matter where it is "x" or empty.
SquadEntry row(const char* name, std::string_view display, int32_t nl, int32_t gh, int32_t rv,
               int16_t trained = never_trained, int16_t sold = no_sale) {
    PlayerRecord player;
    if (display != "x" && !display.empty()) {
        AutoNameCounters names;
        enter_quietly(player, names, 1, display);
    }
    SquadEntry entry = valued(player, name, nl, gh, rv, trained, sold);
    if (display != "x" && !display.empty()) {
        EXPECT_EQ(display, entry.display());
    }
    return entry;
}

std::vector<std::string> names_of(const std::vector<SquadEntry>& rows) {
    std::vector<std::string> names;
    for (const SquadEntry& r : rows)
        names.push_back(r.has_name() ? r.name() : r.display());
    return names;
}

TEST(SquadList, ReplacesAPlayersRowWhereItStands) {
    SquadList squad;
    put_in_squad(squad, row("Keller", "T IV 9", 1, 2, 3));
    put_in_squad(squad, row("", "M III 5", 4, 5, 6));
    put_in_squad(squad, row("Brandt", "A II 7", 7, 8, 9));
    // The same name with another display, and the same display without a name, are his.
    put_in_squad(squad, row("Keller", "T V 3", 10, 20, 30, 4, 5));
    put_in_squad(squad, row("", "M III 5", 40, 50, 60));
    // A name that reads like a display is no unnamed player's.
    put_in_squad(squad, row("M III 5", "M III 5", 0, 0, 0));
    put_in_squad(squad, row("", "M III 6", 0, 0, 0));
    // Seven puts leave five rows: the second Keller and the second unnamed M III 5 overwrite rows
    // 0 and 1, and Brandt stays third.
    EXPECT_EQ((std::vector<SquadEntry>{
                  row("Keller", "T V 3", 10, 20, 30, 4, 5),
                  row("", "M III 5", 40, 50, 60),
                  row("Brandt", "A II 7", 7, 8, 9),
                  row("M III 5", "M III 5", 0, 0, 0),
                  row("", "M III 6", 0, 0, 0),
              }),
              squad.entries());
}

// Names that CP437 shows alike ("????", "?x") are told apart by their typed spelling; the
// same typed name is one player whatever his display.
TEST(SquadList, KnowsPlayersByTheNameAsTyped) {
    const auto typed = [](const char* shown, const char* spelled, int32_t nl) {
        SquadEntry entry = row(shown, "M III 5", nl, 0, 0);
        entry.set_name_typed(spelled);
        return entry;
    };
    SquadList squad;
    for (const SquadEntry& entry :
         {typed("????", "Иван", 1), typed("????", "Олег", 2), typed("????", "Пётр", 3),
          typed("?x", "€x", 4), typed("?x", "₿x", 5), typed("????", "Олег", 6)}) {
        put_in_squad(squad, entry);
    }
    ASSERT_EQ(5u, squad.entries().size());
    EXPECT_EQ(6, squad.entries()[1].nl_value);
    const SquadEntry* found = find_in_squad(squad, squad_key_of_name("?x", "₿x"));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(5, found->nl_value);
    EXPECT_EQ(nullptr, find_in_squad(squad, squad_key_of_name("????", "Ivan")));
    EXPECT_TRUE(remove_from_squad(squad, squad_key_of_name("????", "Иван")));
    EXPECT_EQ(6, squad.entries().front().nl_value);
    EXPECT_EQ(4u, squad.entries().size());
}

// A row keeps the name once, as typed, and gives back the CP437 name it was set with: converted
// from the typed one where that gives it, kept beside it where it does not (a typed name that
// is no UTF-8, a name that is not the typed one's form). The wert words and the record stay
// whatever the name becomes, and the display is made from the record.
TEST(SquadEntry, GivesBackTheNamesAndWordsItWasSetWith) {
    struct Case {
        std::string name;
        std::string typed;
    };
    const Case cases[] = {
        {"Keller", "Keller"},  {"K\x94hler", "Köhler"},
        {"D\x81rr?", "Dürr€"}, {"??", "\xFF\xFE"},
        {"Meier", "Maier"},    {"", ""},
        {"", "Geist"},         {"X", ""},
    };
    const PlayerRecord player = player_with({-1, -1, 0, 7, 0}, 3, 5);
    for (const Case& c : cases) {
        SquadEntry entry = squad_entry_of(player, WertResult{});
        entry.set_wert_words("2 5 -rs");
        entry.set_name(c.name, c.typed);
        const std::string where = c.name + " / " + c.typed;
        EXPECT_EQ(c.name, entry.name()) << where;
        EXPECT_EQ(c.typed, entry.name_typed()) << where;
        EXPECT_EQ(!c.name.empty(), entry.has_name()) << where;
        EXPECT_EQ("2 5 -rs", entry.wert_words()) << where;
        EXPECT_EQ(c.name.substr(0, PlayerName::capacity), entry.player().name.view()) << where;
        EXPECT_EQ("M III 5", entry.display()) << where;
        entry.set_wert_words("");
        entry.set_player(player_with({-1, -1, 7, 0, 0}, 4, 6));
        EXPECT_EQ(c.typed, entry.name_typed()) << where;
        EXPECT_EQ(c.name, entry.name()) << where;
        EXPECT_EQ("", entry.wert_words()) << where;
        EXPECT_EQ("V IV 6", entry.display()) << where;
    }
}

// The rows as a scan of them keeps them: the behaviour the index must not change.
void put_by_scan(std::vector<SquadEntry>& rows, const SquadEntry& entry) {
    // Stopping at the first match is enough, because entries added only through this function
    // never hold the same player twice.
    for (SquadEntry& r : rows) {
        if (same_squad_player(r, entry)) {
            r = entry;
            return;
        }
    }
    rows.push_back(entry);
}

// Players 0 to 149: most named, every fifth without a name and told apart by his level alone,
// so that unnamed players share displays with named ones.
PlayerRecord numbered_player(int number) {
    // Levels repeat after 21 numbers, so some unnamed numbers are one player: 0 and 105 both have
    // level 0 and no name, and share a row. Named ones stay apart through their number.
    PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 3, static_cast<int16_t>(number % 21));
    if (number % 5 != 0) player.name.set("P" + std::to_string(number));
    return player;
}

// Through a long run of valuations, removals and clearings, and the growth of the index, every
// row stands where a scan of the rows would put it.
TEST(SquadList, TheIndexKeepsEveryRowWhereAScanWouldFindIt) {
    SquadList squad;
    std::vector<SquadEntry> scanned;
    uint32_t seed = 23;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int step = 0; step < 3000; ++step) {
        const PlayerRecord player = numbered_player(static_cast<int>(next(150)));
        const uint32_t what = next(100);
        if (what < 90) {
            WertResult result;
            result.nl_value = step;
            const SquadEntry entry = squad_entry_of(player, result);
            put_in_squad(squad, entry);
            put_by_scan(scanned, entry);
        } else if (what < 99) {
            const SquadEntry key = squad_entry_of(player, WertResult{});
            const auto found =
                std::find_if(scanned.begin(), scanned.end(),
                             [&](const SquadEntry& r) { return same_squad_player(r, key); });
            EXPECT_EQ(found != scanned.end(), remove_from_squad(squad, key)) << step;
            if (found != scanned.end()) scanned.erase(found);
        } else {
            clear_squad(squad);
            scanned.clear();
        }
        ASSERT_EQ(scanned, squad.entries()) << "step " << step;
    }
}

TEST(SquadList, SortsHighestFirstAndKeepsTheOrderOfEqualValues) {
    const SquadList squad({
        row("A", "x", 100, -5, 30),
        row("B", "x", 300, 10, 30),
        row("C", "x", 200, 10, -40),
        row("D", "x", 300, 10, 30),
        row("E", "x", -100, 99, 31),
    });
    struct Case {
        SquadOrder order;
        std::vector<std::string> want;
    };
    // Each order has a tie that only a stable sort keeps right: A, B and D share RV 30, B and D
    // share NL 300, and B, C and D share GH 10. Negative values sort last, such as E with NL -100.
    const Case cases[] = {
        {SquadOrder::rv, {"E", "A", "B", "D", "C"}},
        {SquadOrder::nl, {"B", "D", "C", "A", "E"}},
        {SquadOrder::gh, {"E", "B", "C", "D", "A"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.want, names_of(sorted_squad(squad, c.order))) << static_cast<int>(c.order);
    }
    EXPECT_TRUE(sorted_squad(SquadList{}, SquadOrder::rv).empty());
}

TEST(SquadList, TheRowOfAValuationAndItsCourse) {
    PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 3, 5);  // M III 5
    player.name.set("Meier");
    WertResult result;
    result.nl_value = 11;
    result.gh_value = 22;
    result.summary.rv_value = 33;
    result.trained_age = -1;
    result.sale_age = 4;
    const SquadEntry entry = squad_entry_of(player, result);
    SquadEntry expected = row("Meier", "M III 5", 11, 22, 33, -1, 4);
    expected.set_player(player);
    EXPECT_EQ(expected, entry);
    EXPECT_EQ("bis tT, Verkauf IV", course_text(entry));
    EXPECT_EQ("kein Training, kein Verkauf", course_text(row("", "", 0, 0, 0)));
    EXPECT_EQ("bis X, kein Verkauf", course_text(row("", "", 0, 0, 0, 10, no_sale)));
}

TEST(SquadList, TableLinesUpUnderItsTitlesWithTotals) {
    const std::string table = capture_output([](Output& out) {
        print_squad_table(out, {row("Köhler"_cp, "T IV 9", 1200, 1500, 2000, 4, 5),
                                row("", "VM I 6, 2*S", -80, 900, 700),
                                row("Li", "A II 7", 2147483647, 2147483647, -9)});
    });
    // The player column is 18 wide: 6 for Köhler, counted in CP437 bytes, a blank, and 11 for "VM
    // I 6, 2*S". The widest rest is Li's, 30 for his values and 28 for his course, so 76 columns
    // fit and the full display stays. His ten-digit values push out only his own line. The NL sum
    // 2147484767 is beyond 32 bits, which is why the sums are 64-bit.
    EXPECT_EQ(
        "Spieler            NL-Wert GH-Wert RV-Wert Laufbahn\n"
        "Köhler T IV 9         1200    1500    2000 bis IV, Verkauf V\n"
        "       VM I 6, 2*S     -80     900     700 kein Training, kein Verkauf\n"
        "Li     A II 7      2147483647 2147483647      -9 kein Training, kein Verkauf\n"
        "Summe (3 Spieler)  2147484767 2147486047    2691\n"_cp,
        table);
    // Without any name the display stands alone; the totals label sets the least width.
    EXPECT_EQ(
        "Spieler           NL-Wert GH-Wert RV-Wert Laufbahn\n"
        "M III 5                 1       2       3 bis III, kein Verkauf\n"
        "Summe (1 Spieler)       1       2       3\n",
        capture_output([](Output& out) {
            // The display needs 7 characters and "Summe (1 Spieler)" 17, so the column is 17 wide.
            print_squad_table(out, {row("", "M III 5", 1, 2, 3, 3, no_sale)});
        }));
}

TEST(SquadList, CsvRowsHoldThePartsOfTheDisplayRawIntegersAndAgesInBothForms) {
    PlayerRecord youngest = player_with({-1, -1, 0, 0, 0}, -1, 0);  // F tT 0
    youngest.dp = 2;
    const std::vector<CsvRow> rows = csv_rows_of(squad_sheet(
        {valued(player_with({6, -1, 0, 0, 0}, 4, 9), "Le;\"Bomber\"", -1200, 0, 2000, -1, 5),
         valued(player_with({-1, -1, 6, 6, 0}, 10, 20), "", 1, 2, 3),
         valued(youngest, "", 0, 0, 0, 9, 10)}));
    EXPECT_EQ(
        "\xEF\xBB\xBF"
        "Name;Spieler;Position;Alter;Alter (Zahl);Stufe;NL-Wert;GH-Wert;RV-Wert;"
        "Training bis;Training bis (Zahl);Verkauf;Verkauf (Zahl)\r\n"
        "\"Le;\"\"Bomber\"\"\";T IV 9;T;IV;4;9;-1200;0;2000;tT;-1;V;5\r\n"
        ";VM X 20;VM;X;10;20;1;2;3;;;;\r\n"
        ";F tT 0, 2 DP;F;tT;-1;0;0;0;0;IX;9;X;10\r\n",
        csv_text(rows));
}

// The workbook's sheet holds the same cells typed, and beneath them the totals as formulas
// over the rows that a filter shows, with their values for readers that compute none.
TEST(SquadList, TheSheetTypesItsCellsAndTotalsTheValueColumns) {
    const Sheet sheet =
        squad_sheet({valued(player_with({-1, -1, 0, 6, 0}, 3, 5), "Meier", 10, 20, 30, 3, 4),
                     valued(player_with({-1, -1, 0, 6, 0}, 0, 2), "", 1, 2, 3)});
    EXPECT_EQ("Kader", sheet.name);
    ASSERT_EQ(2u, sheet.row_count());
    EXPECT_EQ(SheetCell::of_utf8_text("Meier"), sheet.row(0)[0]);
    EXPECT_EQ(SheetCell{}, sheet.row(1)[0]);
    EXPECT_EQ(SheetCell::of_integer(3), sheet.row(0)[4]);
    EXPECT_EQ(SheetCell::of_integer(30), sheet.row(0)[8]);
    EXPECT_EQ(SheetCell{}, sheet.row(1)[10]);
    // The totals stand on a sheet of their own and name the rows with their sheet.
    EXPECT_EQ("Summe", sheet.totals_sheet);
    ASSERT_EQ(9u, sheet.totals.size());
    EXPECT_EQ(SheetCell::of_text_formula("\"Summe (\"&SUBTOTAL(103,Kader!B2:B3)&\" Spieler)\"",
                                         "Summe (2 Spieler)"),
              sheet.totals[0]);
    EXPECT_EQ(SheetCell::of_formula("SUBTOTAL(109,Kader!G2:G3)", 11), sheet.totals[6]);
    EXPECT_EQ(SheetCell::of_formula("SUBTOTAL(109,Kader!I2:I3)", 33), sheet.totals[8]);
    EXPECT_EQ(-1, sheet.marked_row);
}

// The options of `liste` by its table: the order letter given last, the file word after c,
// and the first character that is no option.
TEST(Liste, ReadsItsLetters) {
    struct Case {
        const char* text;
        char order;  // the order letter given last, or none
        bool csv;
        const char* file;
        bool remove, clear;
        char refused;
    };
    const Case cases[] = {
        {"\n", '\0', false, "", false, false, '\0'},
        {" -N\n", 'N', false, "", false, false, '\0'},
        {"-NG", 'G', false, "", false, false, '\0'},
        {"-c kader -R", 'R', true, "kader", false, false, '\0'},
        {"-Gc\tkader.txt\n", 'G', true, "kader.txt", false, false, '\0'},
        {"-c -N kader", 'N', true, "kader", false, false, '\0'},
        {"-c", '\0', true, "", false, false, '\0'},
        {"-e", '\0', false, "", true, false, '\0'},
        {"-l", '\0', false, "", false, true, '\0'},
        {"-", '\0', false, "", false, false, '\0'},
        {"-q", '\0', false, "", false, false, 'q'},
        {"-Nz -y", 'N', false, "", false, false, 'z'},
        {"kader -c", '\0', true, "", false, false, 'k'},
        {"-c a b", '\0', true, "a", false, false, 'b'},
    };
    for (const Case& c : cases) {
        const GivenOptions given = parse_options(liste_options, LineText::as_is(c.text));
        EXPECT_EQ(c.order, given.last_of("NGR")) << c.text;
        EXPECT_EQ(c.csv, given.has('c')) << c.text;
        EXPECT_EQ(c.file, given.word('c').text()) << c.text;
        EXPECT_EQ(c.remove, given.has('e')) << c.text;
        EXPECT_EQ(c.clear, given.has('l')) << c.text;
        EXPECT_EQ(c.refused, given.refused()) << c.text;
    }
}

// A list of two players, a current player and an in-memory file system to write to.
struct ListeCommand : ::testing::Test {
    SquadList squad;
    PlayerRecord current;
    MemoryFileSystem files;
    std::vector<std::string> open_names;
    CsvTarget target{files, {"Standard", "Standard"}, [this](const std::string& name) {
                         return std::find(open_names.begin(), open_names.end(), name) !=
                                open_names.end();
                     }};
    Parameters params;
    TradeValueTable table = builtin_trade_value_table;
    DatabaseSetup databases{DatabaseMedium::file_images};
    SquadStoreTarget store{target, databases, false};

    ListeCommand() {
        // The second row is the current player's: he has no name and his record shows as M III 5,
        // so `-e` finds him by display.
        squad = SquadList({row("Keller", "T IV 9", 1, 2, 3), row("", "M III 5", 4, 5, 6)});
        current.strength = {-1, -1, 0, 6, 0};
        current.age = 3;
        current.level = 5;
        current.level_limit = 8;  // shows as M III 5
    }

    std::string liste(std::string_view rest) {
        return capture_output([&](Output& out) {
            TypedName typed;
            bool passed_over = false;
            int16_t season = 1;
            ValuationCache valuations;
            SquadWork work{squad, current, typed, passed_over, params, table, season, valuations};
            liste_command(work, store, out, LineText::as_is(rest));
        });
    }
};

TEST_F(ListeCommand, RefusesWhatItDoesNotKnowAndChangesNothing) {
    const std::vector<SquadEntry> before = squad.entries();
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"-z", "`z': keine `liste'-Option\n"},
        {"-x", "`x': Nummer fehlt\n"},
        {"-x 3 -s", "`x': nur ohne weitere Optionen\n"},
        {"-l -x 3", "`l': nur ohne weitere Optionen\n"},
        {"-f", "`f': nur mit `s'\n"},
        {"-fc kader", "`f': nur mit `s'\n"},
        {"-n -s", "`n': nur mit `v'\n"},
        {"-r", "`r': keine `liste'-Option\n"},
        {"alles", "`a': keine `liste'-Option\n"},
        {"-le", "`e': nur ohne weitere Optionen\n"},
        {"-e -N", "`e': nur ohne weitere Optionen\n"},
        {"-l -c kader", "`l': nur ohne weitere Optionen\n"},
        {"-c", "`c': Dateiname fehlt\n"},
        {"-N -c\n", "`c': Dateiname fehlt\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message, liste(c.text)) << c.text;
        EXPECT_EQ(before, squad.entries()) << c.text;
        EXPECT_TRUE(files.files.empty()) << c.text;
    }
}

TEST_F(ListeCommand, RemovesTheCurrentPlayersRowOrEmptiesTheList) {
    EXPECT_EQ("", liste("-e"));
    EXPECT_EQ(std::vector<SquadEntry>{row("Keller", "T IV 9", 1, 2, 3)}, squad.entries());
    EXPECT_EQ("M III 5: nicht in der Liste.\n", liste("-e"));
    // The name now decides: the current player still shows as M III 5, yet Keller's row, with
    // display T IV 9, is the one removed.
    current.name.set("Keller");
    EXPECT_EQ("", liste(" -e\n"));
    EXPECT_EQ("Liste ist leer.\n", liste(""));
    current.name.set("Köhler"_cp);
    EXPECT_EQ("Köhler: nicht in der Liste.\n"_cp, liste("-e"));
    squad = SquadList({row("A", "x", 1, 2, 3)});
    EXPECT_EQ("", liste("-l"));
    EXPECT_TRUE(squad.entries().empty());
}

TEST_F(ListeCommand, WritesTheSortedRowsAsCsvAndReportsIt) {
    const std::string header =
        "\xEF\xBB\xBF"
        "Name;Spieler;Position;Alter;Alter (Zahl);Stufe;NL-Wert;GH-Wert;RV-Wert;"
        "Training bis;Training bis (Zahl);Verkauf;Verkauf (Zahl)\r\n";
    std::vector<SquadEntry> rows = squad.entries();
    rows[0].set_player(player_with({6, -1, 0, 0, 0}, 4, 9));
    rows[1].set_player(current);
    squad = SquadList(rows);
    EXPECT_EQ("kader.csv: 2 Spieler geschrieben.\n", liste("-c kader"));
    EXPECT_EQ(header +
                  ";M III 5;M;III;3;5;4;5;6;;;;\r\n"
                  "Keller;T IV 9;T;IV;4;9;1;2;3;;;;\r\n",
              files.files["kader.csv"]);
    EXPECT_EQ("kader.txt: 2 Spieler geschrieben.\n", liste("-N -c kader.txt"));
    clear_squad(squad);
    EXPECT_EQ("leer.csv: 0 Spieler geschrieben.\n", liste("-c leer"));
    EXPECT_EQ(header, files.files["leer.csv"]);
    // Names are completed against the output name, as `aus` completes them.
    target.reference = {"berichte/woche.txt", "berichte/woche.txt"};
    EXPECT_EQ("berichte/leer.csv: 0 Spieler geschrieben.\n", liste("-c leer"));
}

TEST_F(ListeCommand, AFileThatCannotBeWrittenLeavesTheOldOneAndNoTemporary) {
    files.files["kader.csv"] = "alt";
    // The new text goes to a temporary name first; the limit stops it there, before kader.csv is
    // touched.
    files.write_limits["kader.csv.tmp"] = 10;
    EXPECT_EQ("kader.csv: Datei kann nicht geschrieben werden.\n", liste("-c kader"));
    files.rename_faults.insert("kader.csv");
    // With the limit lifted the temporary is written in full, so the failure comes from the
    // rename.
    files.write_limits.clear();
    EXPECT_EQ("kader.csv: Datei kann nicht geöffnet werden.\n"_cp, liste("-c kader"));
    open_names = {"bericht.txt"};  // the current output file is never replaced
    files.files["bericht.txt"] = "offen";
    EXPECT_EQ("bericht.txt: Datei kann nicht geöffnet werden.\n"_cp, liste("-c bericht.txt"));
    // Comparing the whole map shows both that the old contents remain and that no .tmp entry is
    // left behind.
    EXPECT_EQ((std::map<std::string, std::string>{{"kader.csv", "alt"}, {"bericht.txt", "offen"}}),
              files.files);
}

}  // namespace
}  // namespace kef
