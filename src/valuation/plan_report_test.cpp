#include "valuation/plan_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "player/display.h"
#include "testing/capture.h"
#include "testing/memory_files.h"
#include "text/cp437.h"
#include "text/output_buffer.h"
#include "text/table_layout.h"
#include "valuation/short_model.h"
#include "valuation/wert.h"

namespace kef {
namespace {

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// What `wert -R n m` prints as the RV value: the last word of its value line.
std::string wert_rv(const PlayerRecord& player, const Parameters& params, int n, int m) {
    const std::string rest = "-R " + std::to_string(n) + " " + std::to_string(m) + "\n";
    const std::string line = capture_output([&](Output& out) {
        Notes none;
        wert_command(player, params, builtin_trade_value_table, out, rest, none);
    });
    return words_of(line).back();
}

struct PlanCommand : ::testing::Test {
    MemoryFileSystem files;
    std::vector<std::string> open_names;
    CsvTarget target{files, {"Standard", "Standard"}, [this](const std::string& name) {
                         return std::find(open_names.begin(), open_names.end(), name) !=
                                open_names.end();
                     }};

    std::string plan(const PlayerRecord& player, const Parameters& params,
                     std::string_view rest = "\n") {
        return capture_output([&](Output& out) {
            plan_command(player, params, builtin_trade_value_table, target, out,
                         LineText::as_is(rest));
        });
    }
};

// Every cell of the printed grid, read back from the report, is what `wert -R n m` prints for
// its row and column; the one cell marked "*" holds what `wert` alone prints.
TEST_F(PlanCommand, EveryPrintedCellIsWhatWertPrints) {
    Parameters kader;
    kader.geduld = 90;
    kader.ab_runde = 3;
    Parameters late;
    late.ab_runde = 9;
    Parameters short_seasons;
    short_seasons.anzahl_runden = 4;
    short_seasons.letzter_handel = 2;
    const PlayerRecord players[] = {
        player_with({-1, -1, 0, 6, 0}, 0, 3),   // M nT 3
        player_with({6, -1, 0, 0, 0}, -1, 3),   // T tT 3
        player_with({-1, 6, 0, 0, 0}, 3, 8),    // A III 8
        player_with({-1, -1, 0, 0, 0}, 4, 5),   // F IV 5
        player_with({-1, -1, 0, 6, 0}, 10, 12)  // M X 12
    };
    for (const Parameters& params : {Parameters{}, kader, late, short_seasons, short_model()}) {
        for (const PlayerRecord& player : players) {
            const std::vector<std::string> lines = lines_of(plan(player, params));
            ASSERT_GE(lines.size(), 5u);
            std::vector<std::string> headings = words_of(lines[3]);
            ASSERT_EQ("Alter", headings.front());
            int marked = 0;
            std::size_t cell_count = 0;
            for (std::size_t i = 4; i < lines.size() && !lines[i].starts_with("Am besten"); ++i) {
                // A grid too wide for 80 columns goes on in a block of the next columns.
                if (lines[i].empty() && i + 1 < lines.size()) {
                    headings = words_of(lines[++i]);
                    ASSERT_EQ("Alter", headings.front());
                    continue;
                }
                ASSERT_LE(lines[i].size(), 80u) << lines[i];
                const std::vector<std::string> cells = words_of(lines[i]);
                cell_count += cells.size() - 1;
                ASSERT_EQ(headings.size(), cells.size()) << lines[i];
                const int n = cells[0] == "nie" ? never_trained : age_from_text(cells[0]);
                for (std::size_t column = 1; column < cells.size(); ++column) {
                    const int m =
                        headings[column] == "nie" ? no_sale : age_from_text(headings[column]);
                    std::string cell = cells[column];
                    if (cell.back() == '*') {
                        cell.pop_back();
                        ++marked;
                        EXPECT_EQ(words_of(lines[1]).back(), cell) << "the value line";
                    }
                    EXPECT_EQ(wert_rv(player, params, n, m), cell) << n << " " << m;
                }
            }
            EXPECT_EQ(1, marked);
            const PlanGrid grid = plan_grid(params, player);
            EXPECT_EQ(static_cast<std::size_t>(grid.row_count * grid.column_count), cell_count);
        }
    }
}

TEST_F(PlanCommand, ReportOfAShortCareer) {
    // The short model: M IX 7 has seasons ix and x; untrained he earns 20 by the sale after
    // round 1 of ix and 40 to the career's end. A step costs 100 and brings a point (10): the
    // sale after one step in ix brings 30 - 100, training all of ix 70 - 200; in x a step
    // without a point comes before the sale, and a second step with one point before the end.
    PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 9, 7);
    player.name.set("Meier");
    EXPECT_EQ(std::string("Spieler         \t NL-Wert GH-Wert RV-Wert\n"
                          "Meier\tM IX 7  \t       0     700      40\n"
                          "RV-Wert nach Training bis Alter (Zeilen) und Verkauf im Alter "
                          "(Spalten):\n"
                          "Alter    IX     X   nie \n"
                          "nie      20    40    40*\n"
                          "IX      -70  -130  -130 \n"
                          "X       -70  -230  -320 \n"
                          "Am besten (*): nicht trainiert, beendet als M X 2 seine Laufbahn.\n"
                          "Ohne Training, Verkauf im Alter:\n"
                          "Alter  ") +
                  "NL-Erlös"_cp +
                  "  Spieler\n"
                  "IX            0  M IX 7\n"
                  "X             0  M X 2\n"
                  "nie           -  M X 2\n"
                  "Bester RV-Wert je Verkaufsalter:\n"
                  "IX       20 " +
                  std::string(25, '\xDB') +
                  "\n"
                  "X        40 " +
                  std::string(50, '\xDB') +
                  "\n"
                  "nie      40 " +
                  std::string(50, '\xDB') + "\n",
              plan(player, short_model()));
}

// A hand-made grid of one row: the widest bar has 50 columns, an odd number of half columns
// ends in a left half block, and values of 0 and less have no bar.
TEST(PlanChart, BarsInFullAndHalfBlocksScaledToFiftyColumns) {
    PlanGrid grid;
    grid.first_age = 6;
    grid.row_count = 1;
    grid.column_count = 6;
    grid.cells.resize(1);
    const int32_t values[] = {1000, 510, 10, 0, -300, 999};
    for (int column = 0; column < 6; ++column) {
        grid.courses.emplace_back().summary.rv_value = values[column];
        grid.cells[0][static_cast<std::size_t>(column)] = static_cast<uint16_t>(column);
    }
    const std::string full = "█"_cp;
    const std::string half = "▌"_cp;
    std::string bars[] = {std::string(50, full[0]), std::string(25, full[0]) + half, half, "", "",
                          std::string(50, full[0])};
    const char* labels[] = {"VI   ", "VII  ", "VIII ", "IX   ", "X    ", "nie  "};
    std::string expected = "Bester RV-Wert je Verkaufsalter:\n";
    for (int column = 0; column < 6; ++column) {
        char value[16];
        std::snprintf(value, sizeof value, "  %4ld", static_cast<long>(values[column]));
        expected += std::string(labels[column]) + value;
        if (!bars[column].empty()) expected += " " + bars[column];
        expected += "\n";
    }
    EXPECT_EQ(expected, capture_output([&](Output& out) {
                  OutputBuffer text(out);
                  print_plan_chart(text, grid, grid_values(grid));
              }));
}

TEST(PlanOptions, LettersAndTheFileName) {
    struct Case {
        const char* text;
        bool csv;
        const char* file;
        char refused;
    };
    for (const Case& c : {
             Case{"\n", false, "", '\0'},
             Case{" -c plan\n", true, "plan", '\0'},
             Case{"-c -c plan x", true, "plan", 'x'},
             Case{"-c", true, "", '\0'},
             Case{"-C plan", false, "", 'C'},
             Case{"plan", false, "", 'p'},
             Case{"-cx d", true, "d", 'x'},
         }) {
        const GivenOptions given = parse_options(plan_options, LineText::as_is(c.text));
        EXPECT_EQ(c.csv, given.has('c')) << c.text;
        EXPECT_EQ(c.file, given.word('c').text()) << c.text;
        EXPECT_EQ(c.refused, given.refused()) << c.text;
    }
}

TEST_F(PlanCommand, RefusesWhatItDoesNotKnow) {
    const PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 9, 7);
    EXPECT_EQ("`x': keine `plan'-Option\n", plan(player, short_model(), "-x"));
    EXPECT_EQ("`a': keine `plan'-Option\n", plan(player, short_model(), "alles"));
    EXPECT_EQ("`c': Dateiname fehlt\n", plan(player, short_model(), "-c\n"));
    EXPECT_TRUE(files.files.empty());
}

TEST_F(PlanCommand, WritesTheGridAsCsv) {
    const PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 9, 7);
    EXPECT_EQ("plan.csv: Plan geschrieben.\n", plan(player, short_model(), "-c plan\n"));
    EXPECT_EQ(
        "\xEF\xBB\xBF"
        "Training bis / Verkauf im Alter;IX;X;nie\r\n"
        "nie;20;40;40\r\n"
        "IX;-70;-130;-130\r\n"
        "X;-70;-230;-320\r\n",
        files.files["plan.csv"]);
    open_names = {"offen.csv"};
    EXPECT_EQ("offen.csv: Datei kann nicht geöffnet werden.\n"_cp,
              plan(player, short_model(), "-c offen"));
    EXPECT_EQ(0u, files.files.count("offen.csv"));
    files.write_limits["voll.csv.tmp"] = 10;
    EXPECT_EQ("voll.csv: Datei kann nicht geschrieben werden.\n",
              plan(player, short_model(), "-c voll"));
    EXPECT_EQ(0u, files.files.count("voll.csv"));
}

// The columns a line takes on a terminal, its tabs stopping every 8 columns.
std::size_t terminal_columns(const std::string& line) {
    std::size_t columns = 0;
    for (const char c : line)
        columns = c == '\t' ? (columns / 8 + 1) * 8 : columns + 1;
    return columns;
}

// Every line of the report fits 80 columns: a long name, the longest display (whose value
// line, sales and sentence take the short display or break), and grids of wide values.
TEST_F(PlanCommand, EveryLineFitsEightyColumns) {
    PlayerRecord longest = player_with({-1, -1, 0, 0, 0}, 8, 20);
    longest.name.set("Hans-Jürgen Müller-Lüdenscheid"_cp);
    longest.percent = -16350;
    longest.games_blocked = 32767;
    longest.strength = {-1, -1, 5, 5, 5};
    longest.dp = 32767;
    longest.hs = 32767;
    PlayerRecord costly = player_with({-1, -1, 6, 6, 6}, -1, 0);
    costly.percent = 1000;
    Parameters kader;
    kader.geduld = 90;
    for (const PlayerRecord& player : {longest, costly, player_with({6, -1, 0, 0, 0}, -1, 3)}) {
        for (const Parameters& params : {Parameters{}, kader}) {
            for (const std::string& line : lines_of(plan(player, params))) {
                // The chart's blocks are one character each.
                EXPECT_LE(terminal_columns(line), 80u) << line;
            }
        }
    }
}

// The sales of the best row show each column's player in full where every full display fits
// beside the age and the proceeds, and all of them short otherwise: a player whose display
// fits only after the first sale (its extras drop away), one whose displays fit exactly, and
// an ordinary player.
TEST(PlanSales, EveryDisplayInFullOrEveryOneShort) {
    PlayerRecord exact = player_with({-1, -1, 0, 0, 0}, 8, 20);
    exact.percent = -16350;
    exact.games_blocked = 32767;
    exact.strength = {-1, -1, 5, 5, 5};
    exact.dp = 32767;
    exact.hs = 32767;
    PlayerRecord too_long = exact;
    too_long.level_limit = 30;
    // A career that ends early: the columns sold after its end share its last display.
    PlayerRecord ends_early = too_long;
    ends_early.strength = {5, 5, 5, 5, 6};
    ends_early.age = 0;
    ends_early.level = 1;
    for (const PlayerRecord& player :
         {too_long, ends_early, exact, player_with({-1, -1, 0, 6, 0}, 1, 9)}) {
        ValuationCache cache;
        const PlanGrid grid = plan_grid(cache, Parameters{}, player);
        const int row = best_training_row(grid);
        bool full = true;
        for (int column = 0; column < grid.column_count; ++column)
            full = full && 17 + player_display(grid.cell(row, column).player, 80).size() <= 80;
        const std::vector<std::string> lines = lines_of(capture_output([&](Output& out) {
            OutputBuffer text(out);
            print_best_row_sales(text, grid);
        }));
        ASSERT_EQ(static_cast<std::size_t>(grid.column_count) + 2, lines.size());
        for (int column = 0; column < grid.column_count; ++column) {
            const PlayerRecord& sold = grid.cell(row, column).player;
            EXPECT_EQ(full ? player_display(sold, 80) : player_display_short(sold),
                      lines[static_cast<std::size_t>(column) + 2].substr(17))
                << column;
        }
    }
}

// plan prints its value lines unmeasured where the label takes at most 36 columns: whatever
// the name, the display and the values, such lines fit 80 columns.
TEST(PlanValueLines, ALabelOfThirtySixColumnsLeavesRoomForAnyValues) {
    WertResult valued;
    valued.nl_value = valued.gh_value = valued.summary.rv_value = INT32_MIN;
    for (std::size_t name_size = 0; name_size <= PlayerName::capacity; ++name_size) {
        for (std::size_t display_size = 1; display_size <= 40; ++display_size) {
            const std::string name(name_size, 'N');
            const std::string display(display_size, 'D');
            if (report_label_width(name, display) > 36) continue;
            std::string lines;
            {
                OutputBuffer text(lines);
                print_value_header(text, ValueColumns{}, name, display);
                print_value_line(text, ValueColumns{}, name, display, valued);
            }
            EXPECT_LE(widest_line(lines), 80u) << name_size << ", " << display_size;
        }
    }
}

}  // namespace
}  // namespace kef
