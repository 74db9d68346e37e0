/*
 * Checks how the text behind `wert` is read into options, and the exact report that comes out. The
 * first tests give text to parse_wert_options and compare the fields and the notes. The report
 * tests send one player through wert_command under a model small enough to work out by hand, and
 * the last ones check the career sentence by itself and a run on extreme values. Output is
 * captured and compared as whole strings, so blanks, tabs and column widths count. GoogleTest
 * builds the fixture anew for each test, so a test may change its player or parameters without
 * touching the next.
 */
#include "valuation/wert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "testing/capture.h"
#include "text/cp437.h"
#include "valuation/short_model.h"

namespace kef {
namespace {

// What the function wrote to its Output.
std::string written(const std::function<void(Output&)>& write) {
    return capture_output(write);
}

// The options of text, their notes passed over.
WertOptions options_of(std::string_view text) {
    Notes none;
    return parse_wert_options(text, none);
}

// The notes that reading text as wert's options gives.
std::string option_notes(std::string_view text) {
    // The captured bytes are CP437, while the expected notes stand in the source as UTF-8; without
    // the conversion a word such as "für" or "wurde übergangen" would never match.
    return cp437_to_utf8(capture_output([&](Output& out) {
        Notes notes(out);
        parse_wert_options(text, notes);
    }));
}

// Of the letters k r s N G R, those whose effect is set in options.
std::string letters_set(const WertOptions& o) {
    // The result keeps the order of the list below, not that of the text, so "-hk" gives "kNGR"
    // and "-sr" would give "rs". Expected strings must be written in this order.
    std::string letters;
    // The first element is spelled as std::pair to fix the element type; the bare braces after it
    // could not be deduced alone.
    for (const auto& [letter, set] : {std::pair{'k', o.show_header},
                                      {'r', o.round_table},
                                      {'s', o.season_table},
                                      {'N', o.nl_column},
                                      {'G', o.gh_column},
                                      {'R', o.rv_column}}) {
        if (set) letters += letter;
    }
    return letters;
}

TEST(WertOptions, NotesNameWhatIsPassedOver) {
    // The check below puts "Hinweis: " in front of each expected text, so the first line of a note
    // stands here without it. Where two notes are expected, the second line carries its own.
    const std::pair<const char*, const char*> cases[] = {
        {" -x\n", "`x' in `-x' ist keine Option von wert und wurde übergangen.\n"},
        {"-kxy",
         "`x' in `-kxy' ist keine Option von wert und wurde übergangen.\n"
         "Hinweis: `y' in `-kxy' ist keine Option von wert und wurde übergangen.\n"},
        {"2 3 4", "`4' ist mehr als zwei Zahlen und wurde übergangen.\n"},
        {"2 3 +4", "`+4' ist mehr als zwei Zahlen und wurde übergangen.\n"},
        {"bis 4", "`bis' ist weder Zahl noch Option und wurde übergangen.\n"},
        {"a5 b",
         "`a' ist weder Zahl noch Option und wurde übergangen.\n"
         "Hinweis: `b' ist weder Zahl noch Option und wurde übergangen.\n"},
    };
    for (const auto& [text, note] : cases)
        EXPECT_EQ("Hinweis: " + std::string(note), option_notes(text)) << text;
    // What the options read stays as without notes: "a5" is the number 5.
    EXPECT_EQ(5, options_of("a5 b").train_until_age);
    // Input that is read completely gives no note: line ends, blanks and tabs between the parts, a
    // negative number, and a number as large as 32767.
    for (const char* text : {"\n", " -kN\r\n", "3 -5\r\n", "-t -v", " \t-rs 32767 11\n"})
        EXPECT_EQ("", option_notes(text)) << text;
}

// An age that the text doesn't give stays -3. A number below -2 is raised to -2, so "-5" as the
// first number reads the same as the letter t, and 70000 is cut to 32767, the end of the 16-bit
// range. The letter v sets the selling age to 11.
TEST(WertOptions, NumbersAndLetterGroups) {
    struct Case {
        const char* text;
        int16_t train, sell;
        const char* letters;  // of k r s N G R, those whose effect is set
    };
    // Groups and numbers compete for the same "-". In "1 2 -5N" both numbers are taken, so "-5N"
    // is a group in which 5 is passed over and N counts. In "-k3 5" the 3 belongs to the group,
    // which leaves 5 as the first number. In "-x\tr" the tab ends the group, so the r behind it is
    // plain text and sets nothing.
    for (const Case& c : {
             Case{"\n", -3, -3, ""},
             Case{" -N\n", -3, -3, "N"},
             Case{"-kN", -3, -3, "kN"},
             Case{"-NR", -3, -3, "NR"},
             Case{"-h", -3, -3, "NGR"},
             Case{"-hk", -3, -3, "kNGR"},
             Case{"-rs", -3, -3, "rs"},
             Case{"-r -s", -3, -3, "rs"},
             Case{"3", 3, -3, ""},
             Case{"3 5", 3, 5, ""},
             Case{"-t", -2, -3, ""},
             Case{"-v", -3, 11, ""},
             Case{"-tv", -2, 11, ""},
             Case{"-5", -2, -3, ""},  // a number, not a group
             Case{"-3", -2, -3, ""},
             Case{"-2 -1", -2, -1, ""},
             Case{"1 2 3", 1, 2, ""},
             Case{"1 2 -5N", 1, 2, "N"},  // after two numbers "-" starts a group
             Case{"-t 4", 4, -3, ""},     // the number comes later and wins
             Case{"abc 4x-7", 4, -2, ""},
             Case{"-k3 5", 5, -3, "k"},  // the group runs to the blank
             Case{"- 5", 5, -3, ""},
             Case{"+6", 6, -3, ""},
             Case{"70000 -70000", 32767, -2, ""},
             Case{"-x\tr", -3, -3, ""},
             Case{"-G\r\n", -3, -3, "G"},
         }) {
        const WertOptions o = options_of(c.text);
        EXPECT_EQ(c.train, o.train_until_age) << c.text;
        EXPECT_EQ(c.sell, o.sell_at_age) << c.text;
        EXPECT_EQ(c.letters, letters_set(o)) << c.text;
        // Only value columns are shown when any is chosen.
        EXPECT_EQ(o.nl_column || o.gh_column || o.rv_column, o.values_only) << c.text;
    }
}

// Every letter of the table has an effect and no note; a letter beside the table has a note.
TEST(WertOptions, EveryLetterOfTheTableIsAnOption) {
    for (const CommandOption& option : wert_options) {
        const std::string text = std::string("-") + option.letter;
        const WertOptions o = options_of(text);
        EXPECT_EQ("", option_notes(text)) << text;
        // The letters t and v set none of the flags that letters_set looks at; they show only in
        // the two ages, so those are checked as well.
        EXPECT_TRUE(letters_set(o) != "" || o.train_until_age != age_not_given ||
                    o.sell_at_age != age_not_given)
            << text;
    }
    // H, K and T are here because case matters: only the small h, k and t are in the table. For r
    // and R both cases exist, with different effects.
    for (const char letter : std::string_view("aqxHKT")) {
        const std::string text = std::string("-") + letter;
        EXPECT_NE("", option_notes(text)) << text;
    }
}

// The short model of the career tests: two rounds, a sale after round 1, one game per round
// against strength 5, 10 per point, 100 per training step; "Meier" M ix 7 has seasons ix and
// x. Untrained he earns 2 + 2 points in ix and nothing in x; the search takes the end of
// season x (RV 40, equal to three earlier candidates).
struct WertReport : ::testing::Test {
    Parameters params = short_model();
    PlayerRecord player;

    // Age 9 and level 7 are what the reports print as "M IX 7". The level limit of 10 leaves room
    // for the two steps, 7 to 9, that the tests with dictated training take.
    WertReport() {
        player.name.set("Meier");
        player.strength = {-1, -1, 0, 6, 0};
        player.age = 9;
        player.level = 7;
        player.level_limit = 10;
    }

    // Runs the command on the fixture's present player and params and returns the report; the
    // valuation itself is copied out only when result is given. It uses the overload without a
    // ValuationCache, because a cache holds for one set of parameters and a test may change params
    // between two calls.
    std::string wert(std::string_view rest, WertResult* result = nullptr) {
        return written([&](Output& out) {
            Notes none;
            const WertResult valued =
                wert_command(player, params, builtin_trade_value_table, out, rest, none);
            if (result != nullptr) *result = valued;
        });
    }
};

// "Spieler" is padded to 16 columns: the tab behind "Meier" leads to column 8, and the display
// takes 8 more.
constexpr const char* header = "Spieler         \t NL-Wert GH-Wert RV-Wert\n";
constexpr const char* value_line = "Meier\tM IX 7  \t       0     700      40\n";

// The closing table of a report, with the two rows of figures passed in already padded. The
// heading needs the _cp literal because these reports are compared as raw CP437, unlike the notes,
// which are converted first.
std::string totals(const char* points, const char* money) {
    return std::string("        \t     SWP     TWP ") + "NL-Erlös"_cp + "\n" + "WP:     \t" +
           points + "\n" + "kKj:    \t" + money + "\n";
}

// Without letters the report has header, value line, sentence and totals, but neither table. The
// amounts follow from the model: 4 points at 10 each give 40, and with no training and no proceeds
// that is also the RV value. No "(sic!)" appears, since nothing was dictated.
TEST_F(WertReport, FullReportOfTheOptimizingSearch) {
    WertResult result;
    EXPECT_EQ(std::string(header) + value_line +
                  "nicht trainiert, beendet als M X 2 seine Laufbahn.\n" +
                  totals("       4     0.0", "      40       0       0"),
              wert("\n", &result));
    EXPECT_EQ(0, result.nl_value);
    EXPECT_EQ(700, result.gh_value);
    EXPECT_EQ((CareerSummary{4, 40, 0, 0, 0, 40}), result.summary);
    EXPECT_EQ(never_trained, result.trained_age);
    EXPECT_EQ(no_sale, result.sale_age);
}

// The letters are given as "-sr", yet the table of rounds comes first: the order in the report is
// fixed. Each row stands for one season and ends with the player as he is at its end, so the drop
// from level 7 to 2 shows between the rows.
TEST_F(WertReport, RoundTableBeforeSeasonTable) {
    EXPECT_EQ(std::string(header) + value_line +
                  "nicht trainiert, beendet als M X 2 seine Laufbahn.\n"
                  "Runde    1    2 \n"
                  "         2    2  -> M IX 7\n"
                  "         0    0  -> M X 2\n"
                  "Saisons\n"
                  "SWP:      4, TWP:   0.0, SWP-Wert:      40, TWP-Wert:       0 -> M IX 7\n"
                  "SWP:      0, TWP:   0.0, SWP-Wert:       0, TWP-Wert:       0 -> M X 2\n" +
                  totals("       4     0.0", "      40       0       0"),
              wert("-sr"));
}

// The 9 is the player's present age, so both rounds of season IX are trained, marked by "*", and
// none of season X. The rounds give 3 + 4 = 7 points, or 70; the two steps from level 7 to 9 cost
// 200, and 70 - 200 gives the RV value of -130. The GH value stays 700, that of the player as he
// is now.
TEST_F(WertReport, DictatedTrainingMarksTrainedRounds) {
    EXPECT_EQ(std::string(header) + "Meier\tM IX 7  \t       0     700    -130\n" +
                  "trainiert bis Alter 9 (sic!), beendet als M X 4 seine Laufbahn.\n"
                  "Runde    1    2 \n"
                  "         3*   4* -> M IX 9\n"
                  "         0    0  -> M X 4\n" +
                  totals("       7     2.0", "      70    -200       0"),
              wert("9 -r"));
}

// With both ages dictated the sentence carries a single "(sic!)", behind the sale and not behind
// the training. The figures equal those of the training to age 9 alone, as the sale brings no
// proceeds here.
TEST_F(WertReport, DictatedSale) {
    WertResult result;
    EXPECT_EQ(std::string(header) + "Meier\tM IX 7  \t       0     700    -130\n" +
                  "trainiert bis Alter 9, wird als M X 4 an die Nichtliga verkauft (sic!).\n" +
                  totals("       7     2.0", "      70    -200       0"),
              wert("9 10", &result));
    EXPECT_EQ(9, result.trained_age);  // the course as the sentence tells it
    EXPECT_EQ(10, result.sale_age);
}

// Choosing a value column reduces the report to the value line. The header then comes only with k,
// and "-Nrs" shows that r and s have no effect beside a column letter.
TEST_F(WertReport, ValueColumnsAlone) {
    struct Case {
        const char* options;
        std::string expected;
    };
    for (const Case& c : {
             Case{"-N", "Meier\tM IX 7  \t       0\n"},
             Case{"-kN", "Spieler         \t NL-Wert\nMeier\tM IX 7  \t       0\n"},
             Case{"-NR", "Meier\tM IX 7  \t       0      40\n"},
             Case{"-G", "Meier\tM IX 7  \t     700\n"},
             Case{"-h", value_line},
             Case{"-hk", std::string(header) + value_line},
             Case{"-Nrs", "Meier\tM IX 7  \t       0\n"},
         }) {
        EXPECT_EQ(c.expected, wert(c.options)) << c.options;
    }
}

// The letter v dictates a career without a sale. The free search arrives at the same course, so
// the report differs from the full one only in the "(sic!)" behind the end of the career.
TEST_F(WertReport, SellNeverRunsTheOptimizingSearchAndMarksTheSale) {
    WertResult result;
    EXPECT_EQ(std::string(header) + value_line +
                  "nicht trainiert, beendet als M X 2 seine Laufbahn (sic!).\n" +
                  totals("       4     0.0", "      40       0       0"),
              wert("-v", &result));
    EXPECT_EQ(40, result.summary.rv_value);
}

// The free search doesn't train this player either, so the letter t changes no figure and only
// puts "(sic!)" behind the training part.
TEST_F(WertReport, NeverTrain) {
    EXPECT_EQ(std::string(header) + value_line +
                  "nicht trainiert (sic!), beendet als M X 2 seine Laufbahn.\n" +
                  totals("       4     0.0", "      40       0       0"),
              wert("-t"));
}

// Both forms start from the 700 of level 7: the basic one gives 700 - 50 = 650, the extended one
// 700 - 50 * 7 = 350.
TEST_F(WertReport, BasicGhValueWhenGhwExtraIsOff) {
    params.ghw_extra = 0;
    player.dp = 50;  // the basic form takes dp once, the extended one dp * level
    WertResult basic;
    wert("-h", &basic);
    EXPECT_EQ(650, basic.gh_value);
    params.ghw_extra = 1;
    WertResult extra;
    wert("-h", &extra);
    EXPECT_EQ(350, extra.gh_value);
}

// An empty name also drops its tab, so the value line begins with the display and the header is
// padded to the 8 columns of the display alone.
TEST_F(WertReport, PlayerWithoutName) {
    player.name.set("");
    EXPECT_EQ("Spieler \t NL-Wert GH-Wert RV-Wert\nM IX 7  \t       0     700      40\n",
              wert("-hk"));
}

// The tab behind the name leads to the next multiple of 8, here 32. The 18 characters of the
// display make it 50 columns, so 43 blanks follow the 7 letters of "Spieler". A display longer
// than 8 characters is printed whole.
TEST_F(WertReport, LongNameAndLongDisplayWidenTheHeader) {
    player.name.set("Abcdefghijklmnopqrstuvwxyzabcd");  // 30 characters: 32 columns
    player.dp = 3;
    player.hs = 1;
    const std::string display = "M IX 7, 3 DP, 1 HS";
    EXPECT_EQ("Spieler" + std::string(32 + display.size() - 7, ' ') + "\t NL-Wert\n" +
                  "Abcdefghijklmnopqrstuvwxyzabcd\t" + display + "\t       0\n",
              wert("-Nk"));
}

// Fills a WertResult by hand, with no valuation run. The course told comes from trained_age and
// sale_age, while the options decide only where "(sic!)" goes. A dictated sale takes the mark even
// if the training was dictated too. In the fifth case the sale at 5 is marked although the option
// says 11, so the two are not compared.
TEST(CareerSentence, Forms) {
    WertResult result;
    result.end_player.strength = {-1, -1, 0, 6, 0};
    result.end_player.age = 5;
    result.end_player.level = 4;
    result.end_player.level_limit = 7;
    struct Case {
        int16_t trained_age, sale_age, train, sell;
        const char* expected;
    };
    for (const Case& c : {
             Case{-2, 11, -3, -3, "nicht trainiert, beendet als M V 4 seine Laufbahn"},
             Case{-2, 5, -3, -3, "nicht trainiert, wird als M V 4 an die Nichtliga verkauft"},
             Case{3, 11, 3, -3, "trainiert bis Alter 3 (sic!), beendet als M V 4 seine Laufbahn"},
             Case{3, 5, 3, 5,
                  "trainiert bis Alter 3, wird als M V 4 an die Nichtliga verkauft (sic!)"},
             Case{-1, 5, -3, 11,
                  "trainiert bis Alter -1, wird als M V 4 an die Nichtliga verkauft (sic!)"},
             Case{-2, 11, -2, -3, "nicht trainiert (sic!), beendet als M V 4 seine Laufbahn"},
         }) {
        result.trained_age = c.trained_age;
        result.sale_age = c.sale_age;
        result.options.train_until_age = c.train;
        result.options.sell_at_age = c.sell;
        EXPECT_EQ(c.expected, career_sentence(result));
    }
}

// Takes no stand on the values, only on a report coming out for settings far outside a sensible
// game. With the number of rounds at 0 the table still has one column, which is what the search
// for "Runde    1" pins down.
TEST(WertCommand, AnyPlayerAndParameterSetGiveAReport) {
    Parameters params;
    params.anzahl_runden = 0;
    params.ab_runde = 99;
    PlayerRecord player;
    player.age = -9;
    player.level = -4;
    player.strength = {32767, -32768, 5, 5, 5};
    player.percent = -500;
    player.name.set("X");
    const std::string report = written([&](Output& out) {
        Notes none;
        wert_command(player, params, builtin_trade_value_table, out, "-rs 32767 11", none);
    });
    EXPECT_NE(std::string::npos, report.find("Runde    1 \n"));
}

}  // namespace
}  // namespace kef
