/*
 * Runs setze_command on command texts and compares the printed text, the notes, the outcome and
 * the stored parameters with what is expected. A SetzeFixture keeps its parameters from one call
 * to the next, so a test that reuses one builds on its earlier lines, while SetzeFixture() inside
 * a loop starts each case from the defaults. Output of setze_bytes passes through utf8 before it
 * is compared. Notes are checked through setze_notes, which calls setze_command itself with two
 * nested captures. One test feeds random texts and has expect_parameters_sound check the whole
 * table after each line.
 */
#include "params/setze.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "params/parameter_table.h"
#include "testing/capture.h"
#include "testing/setze_fixture.h"
#include "text/cp437.h"

namespace kef {
namespace {

// Stärke rows appear here although list_parameters leaves that parameter out: show_platz prints
// the row that each Platz entry names. A-Platz holds 2, so "Stärke [2]" stands below it, and a new
// default for a Platz would change the row below it as well.
const char* const default_listing = R"(A-Feld-Anteil      20
A-Platz          (1) 1, 1:    2
Stärke [2]          6    6    5    5    5    6    6    6    7    7    8
A-Würfel           15
Ab-Runde            1
Anzahl-Runden      11
F-Platz          (1) 1, 1:    3
Stärke [3]          6    6    4    4    5    5    5    6    6    6    7
Geduld            100
GHW-Extra          ja
HIM-Halbe-SWP       8
In-Abschnitt        1
Letzter-Handel      7
Spiele              2    2    2    2    2    2    2    2    2    2    2
SWP-Wert           15   15   15   15   15   15   15   15   15   15   15
T-Platz          (1) 1, 1:    1
Stärke [1]          6    6    5    5    5    6    6    6    7    7    8
T-Würfel           14
TWP-Wert          330  330  330  330  330  330  330  330  330  330  330
)";

// Stärke rows are labelled by number, Training rows by the age text of their key. Eleven columns
// are shown because Anzahl-Runden is 11 by default.
const char* const default_row_listing =
    R"(Stärke [1]          6    6    5    5    5    6    6    6    7    7    8
Stärke [2]          6    6    5    5    5    6    6    6    7    7    8
Stärke [3]          6    6    4    4    5    5    5    6    6    6    7
Stärke [4]          0    0    0    0    0    0    0    0    0    0    0
Stärke [5]          1    1    1    1    1    1    1    1    1    1    1
Stärke [6]          2    2    2    2    2    2    2    2    2    2    2
Stärke [7]          3    3    3    3    3    3    3    3    3    3    3
Stärke [8]          4    4    4    4    4    4    4    4    4    4    4
Stärke [9]          5    5    5    5    5    5    5    5    5    5    5
Training [tT]       1    1    1    1    1    1    1    1    1    1    1
Training [nT]       1    1    1    1    1    1    1    1    1    1    1
Training [I]        1    1    1    1    1    1    1    1    1    1    1
Training [II]       1    1    1    1    1    1    1    1    1    1    1
Training [III]      1    1    1    1    1    1    1    1    1    1    1
Training [X]        1    1    1    1    1    1    1    1    1    1    1
)";

std::string utf8(const std::string& cp437) {
    return cp437_to_utf8(cp437);
}

TEST(Setze, WithoutANameListsTheParameters) {
    // None of these texts has a name character or "=" as its first character behind the blanks, so
    // no parameter is chosen. In " 5 = 3" the "=" comes too late to select the row listing.
    for (const char* rest : {"\n", "", " \t\n", " 5\n", " 5 = 3\n", " [3]\n"}) {
        EXPECT_EQ(default_listing, utf8(SetzeFixture().setze_bytes(rest))) << rest;
    }
    // Blanks and line ends before the "=" are skipped, and text behind it selects nothing: "=
    // Geduld 5" prints the rows and no line for Geduld.
    for (const char* rest : {" =\n", "=", "\t= Geduld 5\n", " \n ==\n"}) {
        EXPECT_EQ(default_row_listing, utf8(SetzeFixture().setze_bytes(rest))) << rest;
    }
}

TEST(Setze, ListingsFollowTheActiveLength) {
    SetzeFixture fixture;
    fixture.setze("Anzahl-Runden 2");
    // The 28 bytes are exactly the first line: a name field of 16 columns, two numbers of five
    // columns and the line end make 27 characters, and the ä takes two bytes in UTF-8. A third
    // number in the row would break the match.
    EXPECT_EQ("Stärke [1]          6    6\n", fixture.setze("=").substr(0, 28));
    const std::string listing = fixture.setze("");
    // The line end before the name and the start of the following line are part of the pattern, so
    // a third value behind the two would not be found.
    EXPECT_NE(std::string::npos, listing.find("\nSpiele              2    2\nSWP-Wert "));
    EXPECT_NE(std::string::npos, listing.find("\nTWP-Wert          330  330\n"));
}

TEST(Setze, UnknownNameIsReportedAsTyped) {
    // The reported word keeps the case and the full length it was typed with. Comparing the whole
    // output also shows that no parameter is printed behind the message.
    const std::pair<const char*, const char*> cases[] = {
        {"Foo", "Foo: unbekannter Parameter.\n"},
        {"Stärkex 3", "Stärkex: unbekannter Parameter.\n"},
        {"Starke [3] 1", "Starke: unbekannter Parameter.\n"},
        {"GedUld-x 5", "GedUld-x: unbekannter Parameter.\n"},
        {"Anzahl-Runden-der-Saison 3", "Anzahl-Runden-der-Saison: unbekannter Parameter.\n"},
    };
    for (const auto& [line, output] : cases)
        EXPECT_EQ(output, SetzeFixture().setze(line)) << line;
}

TEST(Setze, NameWordEndsAtTheFirstCharacterThatIsNoNameCharacter) {
    SetzeFixture fixture;
    EXPECT_EQ("Geduld             50\n", fixture.setze("Geduld50"));
    EXPECT_EQ("Geduld             60\n", fixture.setze("\t\nged\t\n 60"));
    // "t" also begins T-Würfel, TWP-Wert and Training; T-Platz, which the listing shows before the
    // others, is the one taken.
    EXPECT_EQ(
        "T-Platz          (1) 1, 1:    1\nStärke [1]          6    6    5    5    5    6    "
        "6    6    7    7    8\n",
        fixture.setze("t"));
    EXPECT_EQ("A-Würfel           15\n", fixture.setze("a-w"));
    // The ß ends the name word, so Geduld is found and "ß 7" becomes its value text, which holds
    // no number at its start. The 60 stored above survives the failure and is shown again.
    EXPECT_EQ("Geduld: Zahl erwartet!\nGeduld             60\n", fixture.setze("Geduldß 7"));
}

// Every stored number lies within its bounds, and every Platz value is a usable sequence.
void expect_parameters_sound(const Parameters& params, const std::string& line) {
    for (const ParameterEntry& entry : parameter_table) {
        // Takes int64_t so that the 16-bit and 32-bit values can be compared with the table's
        // bounds without narrowing.
        const auto check = [&](int64_t value) {
            EXPECT_GE(value, entry.min) << entry.name << " after " << line;
            EXPECT_LE(value, entry.max) << entry.name << " after " << line;
        };
        switch (entry.kind) {
            // Yes/no values are stored as int16_t like plain integers, so both kinds share one
            // check.
            case KindIndex::int_kind:
            case KindIndex::yes_no_kind:
                check(value_of<int16_t>(params, entry));
                break;
            // The lambda would cut 8.5 to 8 and hide a value just outside its bounds, so reals are
            // compared as double. A NaN fails both comparisons and is caught too.
            case KindIndex::real_kind: {
                const double value = value_of<double>(params, entry);
                EXPECT_TRUE(value >= entry.min && value <= entry.max) << value << " after " << line;
                break;
            }
            case KindIndex::int_list_kind:
                for (const int16_t value : value_of<RoundInts>(params, entry))
                    check(value);
                break;
            case KindIndex::long_list_kind:
                for (const int32_t value : value_of<RoundLongs>(params, entry))
                    check(value);
                break;
            // The bounds in the table hold for the row entries; length, start and repeat_from have
            // limits of their own, the last two depending on the current length.
            case KindIndex::platz_kind: {
                const PlatzSequence& platz = value_of<PlatzSequence>(params, entry);
                EXPECT_TRUE(platz.length >= 1 && platz.length <= 8) << line;
                EXPECT_TRUE(platz.start >= 1 && platz.start <= platz.length) << line;
                EXPECT_TRUE(platz.repeat_from >= 1 && platz.repeat_from <= platz.length) << line;
                // Covers all eight entries, also those beyond length, because they come back into
                // use when the length grows.
                for (const int16_t value : platz.rows)
                    check(value);
                break;
            }
            case KindIndex::staerke_kind:
                // Columns beyond the active length are checked as well, since raising
                // Anzahl-Runden shows them again.
                for (const RoundInts& row : value_of<StaerkeRows>(params, entry)) {
                    for (const int16_t value : row)
                        check(value);
                }
                break;
            case KindIndex::training_kind:
                for (const RoundInts& row : value_of<TrainingRows>(params, entry)) {
                    for (const int16_t value : row)
                        check(value);
                }
                break;
        }
    }
}

// Random value texts built from the pieces that the kinds read, and from raw bytes, for every
// parameter: nothing may crash, overrun or store a number outside its bounds.
TEST(Setze, AnyValueTextIsReadSafely) {
    // The elements are std::string because a plain literal would end at the zero byte. The list
    // mixes separators, numbers at and beyond usual limits (99999999999999999999 does not fit into
    // 64 bits), spellings of reals, overlong age letters and bytes outside ASCII.
    const std::string pieces[] = {
        "[",
        "]",
        ",",
        ":",
        "(",
        ")",
        " ",
        "\t",
        "\r",
        "\n",
        std::string(1, '\0'),
        "0",
        "1",
        "3",
        "9",
        "11",
        "-1",
        "+",
        "-",
        "20",
        "100",
        "99999999999999999999",
        "e",
        "inf",
        "nan",
        "iii",
        "tt",
        "x",
        "ja",
        "nein",
        "\x84",
        "\xff",
        "1e39",
        "0x1p3",
        "iiiiiiiiiiiiiiiiiiii",
        "::",
    };
    // The fixed seed makes std::mt19937 give the same sequence in each run, so a failing line can
    // be reproduced.
    std::mt19937 random(20240601);
    SetzeFixture fixture;
    for (int round = 0; round < 20000; ++round) {
        const ParameterEntry& entry = parameter_table[random() % parameter_table.size()];
        std::string line = " " + std::string(entry.name) + " ";
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            // About one piece in four is a raw byte from 0 to 255, which may also be a zero or a
            // line end in the middle of the text.
            if (random() % 4 == 0) {
                line.push_back(static_cast<char>(random() % 256));
            } else {
                line += pieces[random() % std::size(pieces)];
            }
        }
        // Half of the lines lack a line end, so readers must also stop at the bare end of the
        // text.
        if (random() % 2 == 0) line += "\n";
        fixture.setze_bytes(line);
        expect_parameters_sound(fixture.params, line);
        // Later rounds work on the same parameters and would repeat the same failure, so the first
        // bad line ends the test.
        if (::testing::Test::HasFailure()) return;
        // Parameters otherwise carry over, which lets a line meet a shortened Platz or a small
        // Anzahl-Runden left by earlier ones. The reset keeps the test from staying in one such
        // state.
        if (round % 500 == 0) fixture.params = Parameters{};
    }
}

// The notes of "setze <line>" (UTF-8 both ways) and its outcome.
std::pair<std::string, Outcome> setze_notes(std::string_view line) {
    // New parameters for each call keep the cases independent. The text gets the leading blank and
    // the line end that a rest behind the command word has.
    Parameters params;
    std::string rest;
    utf8_to_cp437(" " + std::string(line) + "\r\n", rest);
    Outcome outcome = Outcome::ok;
    // The outer capture collects what Notes writes. The inner one takes the parameter display and
    // drops it, so the two streams cannot mix in the result.
    const std::string noted = capture_output([&](Output& err) {
        Notes notes(err);
        capture_output([&](Output& out) { outcome = setze_command(params, out, rest, notes); });
    });
    return {cp437_to_utf8(noted), outcome};
}

TEST(Setze, TextBehindAValueGetsANote) {
    // The leftover depends on how much room the value has: "Spiele [10] 2 3 4 5" fills columns 10
    // and 11 with 2 and 3 and leaves "4 5", and a Platz of length 1 takes one row entry and leaves
    // the second.
    const std::pair<const char*, const char*> cases[] = {
        {"Geduld 50 Tage", "`Tage' hinter dem Wert von Geduld"},
        {"HIM 8.5 Punkte", "`Punkte' hinter dem Wert von HIM-Halbe-SWP"},
        {"GHW-Extra ja bitte", "`bitte' hinter dem Wert von GHW-Extra"},
        {"GHW-Extra neinx", "`x' hinter dem Wert von GHW-Extra"},
        {"Spiele [10] 2 3 4 5", "`4 5' hinter dem Wert von Spiele"},
        {"SWP-Wert 1 2 3 4 5 6 7 8 9 10 11 12", "`12' hinter dem Wert von SWP-Wert"},
        {"Stärke [1, 11] 7 8", "`8' hinter dem Wert von Stärke"},
        {"Training [iii, 11] 1 0", "`0' hinter dem Wert von Training"},
        {"T-Platz (1) 1, 1: 1 2", "`2' hinter dem Wert von T-Platz"},
    };
    for (const auto& [line, note] : cases) {
        const auto [noted, outcome] = setze_notes(line);
        EXPECT_EQ("Hinweis: " + std::string(note) + " wurde übergangen.\n", noted) << line;
        EXPECT_EQ(Outcome::noted, outcome) << line;
    }
    // A Platz has 3 head words and 8 row entries, so index 12 addresses nothing. parse_platz then
    // quotes the whole value text, prefix included, up to the line end.
    EXPECT_EQ("Hinweis: `[12] 5' wurde übergangen: T-Platz hat nur 11 Stellen.\n",
              setze_notes("T-Platz [12] 5").first);
    // A value read to its end, a parameter shown, a refused value: no note.
    for (const char* line : {"Geduld 50 \t", "GHW-Extra nein", "Spiele [10] 2 3", "T-Platz (3)",
                             "Stärke [1] 1 2 3 4 5 6 7 8 9 10 11", "Geduld", "", "Geduld x y"}) {
        EXPECT_EQ("", setze_notes(line).first) << line;
    }
}

// An unknown name is refused as before; the note names the parameters it is fewest typing
// changes away from, an abbreviation counting as typed, and a word near none gets no note.
TEST(Setze, UnknownNameNotesTheNearestNames) {
    // Names at equal distance are all listed: "X-Platz" is one change away from three names, and
    // "Platz" lacks two characters of each of them. An empty note marks a word that is near no
    // name.
    const std::pair<const char*, const char*> cases[] = {
        {"Abrunde 7", "`Abrunde' ist kein Parameter; am nächsten kommt Ab-Runde."},
        {"Gedult 5", "`Gedult' ist kein Parameter; am nächsten kommt Geduld."},
        {"Starke [3] 1", "`Starke' ist kein Parameter; am nächsten kommt Stärke."},
        {"TWürfel 5", "`TWürfel' ist kein Parameter; am nächsten kommt T-Würfel."},
        {"X-Platz",
         "`X-Platz' ist kein Parameter; am nächsten kommen A-Platz, F-Platz oder "
         "T-Platz."},
        {"Platz 1",
         "`Platz' ist kein Parameter; am nächsten kommen A-Platz, F-Platz oder "
         "T-Platz."},
        {"Wurst 1", ""},
        {"X 5", ""},
    };
    for (const auto& [line, note] : cases) {
        const auto [noted, outcome] = setze_notes(line);
        // For an empty note the expected text is wholly empty, without the "Hinweis: " in front.
        EXPECT_EQ(*note == '\0' ? "" : "Hinweis: " + std::string(note) + "\n", noted) << line;
        EXPECT_EQ(Outcome::refused, outcome) << line;
    }
}

}  // namespace
}  // namespace kef
