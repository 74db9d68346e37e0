/*
 * Runs whole `setze` lines through a fixture and compares the text that comes back, which is an
 * error report, if there is one, followed by the parameter as it now stands. This covers parsing,
 * bounds and display of the number, yes/no and per-round list kinds in one pass. Where the display
 * could hide a wrong value, the tests read the fixture's `params` directly. Tests that need state
 * to carry from one line to the next keep a single fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "testing/setze_fixture.h"

namespace kef {
namespace {

// `output` holds everything the line prints, in UTF-8, so a refused value still needs the
// parameter's display line behind its message.
struct Case {
    std::string line;
    std::string output;
};

// Each case runs on fresh defaults.
void expect_outputs(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SetzeFixture fixture;
        EXPECT_EQ(c.output, fixture.setze(c.line)) << c.line;
    }
}

// Reading stops at the first character that cannot continue the number, so "50.9" stores 50.
// Bounds are tested on the wide number before it is narrowed: -65436 is 100 modulo 65536 and would
// pass if it were cut to 16 bits first. The message shows a value too large for an integer in its
// %g form, as in 1e+23.
TEST(IntKind, ReadsANumberWithinItsBounds) {
    expect_outputs({
        {"Geduld 200", "Geduld            200\n"},
        {"GED 50abc", "Geduld             50\n"},
        {"Geduld 50.9", "Geduld             50\n"},
        {"Geduld50", "Geduld             50\n"},
        {"geduld", "Geduld            100\n"},
        {"Geduld  \t ", "Geduld            100\n"},
        {"Geduld 201", "Geduld: Wert 201 außerhalb von [0, 200]!\nGeduld            100\n"},
        {"Geduld 70000", "Geduld: Wert 70000 außerhalb von [0, 200]!\nGeduld            100\n"},
        {"Geduld -65436", "Geduld: Wert -65436 außerhalb von [0, 200]!\nGeduld            100\n"},
        {"Geduld 99999999999999999999999",
         "Geduld: Wert 1e+23 außerhalb von [0, 200]!\nGeduld            100\n"},
        {"A-Würfel 10", "A-Würfel: Wert 10 außerhalb von [11, 100]!\nA-Würfel           15\n"},
        {"A-Würfel -0", "A-Würfel: Wert 0 außerhalb von [11, 100]!\nA-Würfel           15\n"},
        {"Geduld x", "Geduld: Zahl erwartet!\nGeduld            100\n"},
        {"Geduld = 50", "Geduld: Zahl erwartet!\nGeduld            100\n"},
        {"Ab-Runde 11", "Ab-Runde           11\n"},
    });
    // One fixture for the rest, so that 50 is in place when 65636 is refused; the default 100
    // would look the same as a wrongly narrowed value.
    SetzeFixture fixture;
    fixture.setze("Geduld 0");
    EXPECT_EQ(0, fixture.params.geduld);
    fixture.setze("Geduld 50");
    fixture.setze("Geduld 65636");  // 100 in its low 16 bits
    EXPECT_EQ(50, fixture.params.geduld);
    fixture.setze("In-Abschnitt 3");
    EXPECT_EQ(3, fixture.params.in_abschnitt);
}

TEST(RealKind, ReadsSinglePrecisionWithinItsBounds) {
    expect_outputs({
        {"HIM-Halbe-SWP 12.5", "HIM-Halbe-SWP    12.5\n"},
        {"HIM 100", "HIM-Halbe-SWP     100\n"},
        {"HIM 0", "HIM-Halbe-SWP       0\n"},
        {"HIM 1e-3x", "HIM-Halbe-SWP    0.001\n"},
        {"HIM -1", "HIM-Halbe-SWP: Wert -1 außerhalb von [0, 100]!\nHIM-Halbe-SWP       8\n"},
        {"HIM 150.5", "HIM-Halbe-SWP: Wert 150.5 außerhalb von [0, 100]!\nHIM-Halbe-SWP       8\n"},
        {"HIM x", "HIM-Halbe-SWP: Zahl erwartet!\nHIM-Halbe-SWP       8\n"},
    });
    SetzeFixture fixture;
    fixture.setze("HIM 8.1");
    // The text is read as a float and then widened, so the stored value is the float nearest 8.1.
    // That differs from the double 8.1 by about 4e-7, far more than either comparison allows.
    EXPECT_EQ(static_cast<double>(8.1f), fixture.params.him_halbe_swp);
    EXPECT_DOUBLE_EQ(8.100000381469727, fixture.params.him_halbe_swp);
}

// 1e39 is beyond the largest float, about 3.4e38, and so becomes infinity. NaN compares false with
// both bounds, so only the separate test for finite numbers refuses it.
TEST(RealKind, RefusesNumbersThatAreNotFinite) {
    const std::pair<const char*, const char*> cases[] = {
        {"inf", "inf"}, {"-INF", "-inf"}, {"nan", "nan"}, {"1e39", "inf"}, {"infinity", "inf"}};
    for (const auto& [text, shown] : cases) {
        SetzeFixture fixture;
        // A value other than the default 8 shows that a refusal leaves the stored number alone and
        // does not reset it.
        fixture.setze("HIM 12");
        EXPECT_EQ(std::string("HIM-Halbe-SWP: Wert ") + shown +
                      " außerhalb von [0, 100]!\nHIM-Halbe-SWP      12\n",
                  fixture.setze(std::string("HIM ") + text))
            << text;
        EXPECT_EQ(12.0, fixture.params.him_halbe_swp);
    }
}

// At most four letters form the word. "neinx" is therefore read as "nein", while "jawohl" becomes
// "jawo", which begins neither word. "1" has no letter at all, and the empty word begins "nein",
// the first of the two in the search.
TEST(YesNoKind, AcceptsPrefixesOfJaAndNein) {
    const std::pair<const char*, int> accepted[] = {
        {"NEIN", 0}, {"n", 0},  {"nein!", 0}, {"neinx", 0}, {"Ne", 0},
        {"1", 0},    {"Ja", 1}, {"j", 1},     {"JA.", 1},
    };
    for (const auto& [word, value] : accepted) {
        SetzeFixture fixture;
        // Starts from the opposite value, so a parse that accepts the word without storing it is
        // caught.
        fixture.params.ghw_extra = static_cast<int16_t>(1 - value);
        const std::string shown = value ? "GHW-Extra          ja\n" : "GHW-Extra        nein\n";
        EXPECT_EQ(shown, fixture.setze(std::string("GHW-Extra ") + word)) << word;
        EXPECT_EQ(value, fixture.params.ghw_extra) << word;
    }
    for (const char* word : {"jein", "jawohl", "e", "a", "in", "x"}) {
        SetzeFixture fixture;
        EXPECT_EQ("GHW-Extra: Wert `ja' oder `nein' erwartet!\nGHW-Extra          ja\n",
                  fixture.setze(std::string("GHW-Extra ") + word))
            << word;
        // The default is 1, so a refused word that was stored as "nein" would show here.
        EXPECT_EQ(1, fixture.params.ghw_extra);
    }
}

// Eleven rounds at the default of 2, each in a field of five behind the name, which is padded to
// 16.
const char* const spiele_defaults =
    "Spiele              2    2    2    2    2    2    2    2    2    2    2\n";

// Numbers fill consecutive rounds from the first one or from the bracketed one, and rounds not
// reached keep their values. Filling stops at the last round: the 12th number, 11, is never tested
// against the upper bound of 10. A bracket without numbers changes nothing.
TEST(ListKinds, ReadNumbersFromTheFirstOrTheIndexedRound) {
    expect_outputs({
        {"Spiele 3 4", "Spiele              3    4    2    2    2    2    2    2    2    2    2\n"},
        {"Spiele 3 4 \t ",
         "Spiele              3    4    2    2    2    2    2    2    2    2    2\n"},
        {"Spiele [10] 5 6 7",
         "Spiele              2    2    2    2    2    2    2    2    2    5    6\n"},
        {"Spiele [ 10 ]5",
         "Spiele              2    2    2    2    2    2    2    2    2    5    2\n"},
        {"Spiele 0 1 2 3 4 5 6 7 8 9 10 11",
         "Spiele              0    1    2    3    4    5    6    7    8    9   10\n"},
        {"Spiele [2]", spiele_defaults},
        {"Spiele [2]   ", spiele_defaults},
        {"TWP-Wert 1000 0",
         "TWP-Wert         1000    0  330  330  330  330  330  330  330  330  330\n"},
    });
}

TEST(ListKinds, ReportTheFailingNumberAndKeepTheOnesBefore) {
    const std::string unchanged = spiele_defaults;
    // A bad index or a missing bracket ends the parse before any number is stored, so the whole
    // default row follows.
    expect_outputs({
        {"Spiele [0] 1", "Spiele: Index 0 außerhalb von [1, 11]!\n" + unchanged},
        {"Spiele [12] 1", "Spiele: Index 12 außerhalb von [1, 11]!\n" + unchanged},
        {"Spiele [-0] 1", "Spiele: Index 0 außerhalb von [1, 11]!\n" + unchanged},
        {"Spiele [-40000] 1", "Spiele: Index -40000 außerhalb von [1, 11]!\n" + unchanged},
        {"Spiele [3 1", "Spiele: ']' erwartet!\n" + unchanged},
        {"Spiele x", "Spiele [1]: Zahl erwartet!\n" + unchanged},
    });
    // Numbers are stored one at a time, so a failure does not undo those before it. In "1 4 11 1"
    // the first two rounds are changed, the 11 is refused under its position 3, and the last 1 is
    // not read.
    expect_outputs({
        {"Spiele 1 x 3",
         "Spiele [2]: Zahl erwartet!\n"
         "Spiele              1    2    2    2    2    2    2    2    2    2    2\n"},
        {"Spiele 1 4 11 1",
         "Spiele [3]: Wert 11 außerhalb von [0, 10]!\n"
         "Spiele              1    4    2    2    2    2    2    2    2    2    2\n"},
        {"Spiele [11] 1 2",
         "Spiele              2    2    2    2    2    2    2    2    2    2    1\n"},
        {"TWP-Wert 1001",
         "TWP-Wert [1]: Wert 1001 außerhalb von [0, 1000]!\n"
         "TWP-Wert          330  330  330  330  330  330  330  330  330  330  330\n"},
        {"SWP-Wert 99999999999",
         "SWP-Wert [1]: Wert 1e+11 außerhalb von [0, 100]!\n"
         "SWP-Wert           15   15   15   15   15   15   15   15   15   15   15\n"},
        {"SWP-Wert 4294967311",  // 15 in its low 32 bits
         "SWP-Wert [1]: Wert 4.29497e+09 außerhalb von [0, 100]!\n"
         "SWP-Wert           15   15   15   15   15   15   15   15   15   15   15\n"},
    });
}

// Anzahl-Runden sets how many rounds the lists show and accept, but the arrays keep their full
// length. Rounds 6 to 11 keep their old values while hidden and reappear once the length is 11
// again.
TEST(ListKinds, ActiveLengthShortensAndRestoresEveryList) {
    SetzeFixture fixture;
    EXPECT_EQ("Anzahl-Runden       5\n", fixture.setze("Anz 5"));
    EXPECT_EQ("Spiele              2    2    2    2    2\n", fixture.setze("Spiele"));
    EXPECT_EQ("TWP-Wert          330  330  330  330  330\n", fixture.setze("TWP"));
    // The upper limit in the message is the active length, not the eleven rounds of storage.
    EXPECT_EQ("Spiele: Index 6 außerhalb von [1, 5]!\nSpiele              2    2    2    2    2\n",
              fixture.setze("Spiele [6] 1"));
    // Seven numbers are typed for five rounds; the last two must not reach rounds 6 and 7, which
    // the row shown after "Anz 11" confirms.
    EXPECT_EQ("Spiele              1    1    1    1    1\n", fixture.setze("Spiele 1 1 1 1 1 1 1"));
    EXPECT_EQ("SWP-Wert            3    4    9    9    9\n", fixture.setze("SWP 3 4 9 9 9 9 9"));
    fixture.setze("Anz 11");
    EXPECT_EQ("Spiele              1    1    1    1    1    2    2    2    2    2    2\n",
              fixture.setze("Spiele"));
    EXPECT_EQ("SWP-Wert            3    4    9    9    9   15   15   15   15   15   15\n",
              fixture.setze("SWP"));
}

}  // namespace
}  // namespace kef
