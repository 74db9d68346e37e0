/*
 * Checks how one line of text changes a player record, and what is reported about text that was
 * passed over. The tables pair a typed line with the whole record it must leave and with its
 * display text. They start from a default record or from one whose extras are all set, so a value
 * that should have been reset shows up. A second group compares the notes and the outcome. The
 * remaining tests run the automatic name counters across calls, feed very long lines, and send
 * random bytes into one record that carries over from line to line.
 */
#include "player/entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "player/display.h"
#include "testing/capture.h"
#include "testing/quiet.h"
#include "text/cp437.h"

namespace kef {

// GoogleTest finds this printer through argument-dependent lookup, which searches the namespace of
// PlayerRecord itself. It therefore has to stay in kef and outside the unnamed namespace below;
// otherwise a failed comparison would print the record as raw bytes.
void PrintTo(const PlayerRecord& p, std::ostream* os) {
    *os << "{'" << p.name.view() << "' " << p.strength[0] << ' ' << p.strength[1] << ' '
        << p.strength[2] << ' ' << p.strength[3] << ' ' << p.strength[4] << " age " << p.age
        << " level " << p.level << " percent " << p.percent << " limit " << p.level_limit << " dp "
        << p.dp << " blocked " << p.games_blocked << " hs " << p.hs << '}';
}

namespace {

using Strengths = std::array<int16_t, position_count>;

struct Fields {
    const char* name;
    Strengths strength;
    // Rows fill these seven by position and all have the same type, so a swapped pair still
    // compiles. The order is also that of the trailing numbers in each row: in "3, 5, 100, 8, 0,
    // 0, 0" the 8 is the level limit.
    int16_t age, level, percent, level_limit, dp, games_blocked, hs;
};

// PlayerName::set cuts at 30 characters without a sign, so an expected name longer than that would
// be compared in its shortened form.
PlayerRecord record(const Fields& f) {
    PlayerRecord p;
    p.name.set(f.name);
    p.strength = f.strength;
    p.age = f.age;
    p.level = f.level;
    p.percent = f.percent;
    p.level_limit = f.level_limit;
    p.dp = f.dp;
    p.games_blocked = f.games_blocked;
    p.hs = f.hs;
    return p;
}

// The player is taken by value, so a shared start record such as meier_with_extras stays as it
// was. The counters are new in each call and the round is 1, which keeps one case from influencing
// the next.
PlayerRecord entered(std::string_view line, PlayerRecord player = PlayerRecord{}) {
    AutoNameCounters names;
    enter_quietly(player, names, 1, line);
    return player;
}

// Meier as an entry left him, with every extra set, to show what a later line keeps.
const PlayerRecord meier_with_extras = record({"Meier", {-1, -1, 2, 6, 0}, 3, 5, 150, 12, 1, 2, 3});

struct Case {
    const char* line;
    Fields want;
    const char* display;
};

// Comparing whole records also catches a field that the line should have left alone. The display
// text is made from the record that was read, not from the expected one, and the typed line is
// added to a failure to tell which row broke.
void check(const Case& c, const PlayerRecord& start) {
    const PlayerRecord got = entered(c.line, start);
    EXPECT_EQ(record(c.want), got) << c.line;
    EXPECT_EQ(c.display, player_display(got)) << c.line;
}

// Level limits not typed come from default_level_limit: level 5 at age 3 gives 5 + 3 = 8, while
// age 0 gives at least 10. A count with a star may lower a played position: "4 *M" turns M from 6
// into 4, below the 6 needed to play it, so the display shows F.
TEST(PlayerEntry, ReadsNamePositionsAgeLevelAndExtras) {
    const Case cases[] = {
        {" 'Meier' M iii 5\n", {"Meier", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {" 'Huber' TA nt 4 >12, [1.5], (2), 3*V, 2 DP, 1 HS\n",
         {"Huber", {6, 6, -1, -1, -1}, 0, 4, 150, 12, 2, 2, 1},
         "TA nT 4 >12 [1.5] (2), 2 DP, 1 HS"},
        {" 'Huber' M nt 4, 3*VS\n",
         {"Huber", {-1, -1, 3, 6, 3}, 0, 4, 100, 10, 0, 0, 0},
         "M nT 4, 3*V, 3*S"},
        {"\"O'Neil\" tavms x 20\n",
         {"O'Neil", {6, 6, 6, 6, 6}, 10, 20, 200, 20, 0, 0, 0},
         "TAVMS X 20"},
        {"'' F tt 0", {"", {-1, -1, 0, 0, 0}, -1, 0, 100, 10, 0, 0, 0}, "F tT 0"},
        {"'X' MF iii 5", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"'X' T i 3,2 dp,,3 hs",
         {"X", {6, -1, -1, -1, -1}, 1, 3, 200, 6, 2, 0, 3},
         "T I 3, 2 DP, 3 HS"},
        {"'X' M iii 5\r\n", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"'X' M iii 5 > 9 [ 0.5 ] ( 1 ) 4 *M",
         {"X", {-1, -1, 0, 4, 0}, 3, 5, 50, 9, 0, 1, 0},
         "F III 5 >9 [0.5] (1), 4*M"},
        // The last item of a kind wins.
        {"'X' M iii 5 >9 >10 1 DP 2 DP",
         {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 10, 2, 0, 0},
         "M III 5 >10, 2 DP"},
        // The word of a count item holds at most eight characters; the rest stops the extras.
        {"'X' M iii 5 1*VMSVMSVM 2 DP",
         {"X", {-1, -1, 1, 1, 1}, 3, 5, 100, 8, 0, 0, 0},
         "F III 5, 1*V, 1*M, 1*S"},
        // A star on a position he cannot play keeps -1.
        {"'X' M iii 5 9*TAS", {"X", {-1, -1, 0, 6, 9}, 3, 5, 100, 8, 0, 0, 0}, "MS III 5"},
    };
    for (const Case& c : cases)
        check(c, PlayerRecord{});
}

// The start record has factor 150, limit 12, 1 DP, 2 blocked games and 3 HS. Even an empty line
// brings these back to 100, 8, 0, 0 and 0. The name does not follow the rule for parts left out: a
// line without one empties it.
TEST(PlayerEntry, PartsLeftOutKeepTheirFieldsAndTheExtrasStartAfresh) {
    // Typed positions replace the whole set of strengths, so the 2 on V is gone after "M". Without
    // typed positions it stays. A new level also moves the default limit: "'Neu' 7" gives min(7 +
    // 3, 10) = 10.
    const Case cases[] = {
        {" 'Meier'\n", {"Meier", {-1, -1, 2, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5, 2*V"},
        {" M iii 5\n", {"", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"", {"", {-1, -1, 2, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5, 2*V"},
        {"'Neu' 7", {"Neu", {-1, -1, 2, 6, 0}, 3, 7, 100, 10, 0, 0, 0}, "M III 7, 2*V"},
        {"'Neu' ii", {"Neu", {-1, -1, 2, 6, 0}, 2, 5, 100, 8, 0, 0, 0}, "M II 5, 2*V"},
        // "M" is no age and no number: age and level stay, and the letter stops the extras.
        {" 'X' SM iii 5\n", {"X", {-1, -1, 0, 0, 6}, 3, 5, 100, 8, 0, 0, 0}, "S III 5"},
        // 25 is no level; the extras then find 25 without a word and stop.
        {" 'X' M ii 25 1 DP", {"X", {-1, -1, 0, 6, 0}, 2, 5, 100, 8, 0, 0, 0}, "M II 5"},
        {" 'X' M ii 65541", {"X", {-1, -1, 0, 6, 0}, 2, 5, 100, 8, 0, 0, 0}, "M II 5"},
        {" 'X' M ii -1", {"X", {-1, -1, 0, 6, 0}, 2, 5, 100, 8, 0, 0, 0}, "M II 5"},
        // The age token is at most four characters.
        {" 'X' M viiix 5", {"X", {-1, -1, 0, 6, 0}, 8, 5, 100, 8, 0, 0, 0}, "M VIII 5"},
        {" 'X' M iiii 4", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
    };
    for (const Case& c : cases)
        check(c, meier_with_extras);
}

// A refused name leaves name, strengths, age and level alone and nothing after it is read, yet the
// extras are already back at their defaults. The closing quote must be the same character as the
// opening one.
TEST(PlayerEntry, RefusedNameStopsTheLine) {
    const std::string name31(31, 'a');
    const std::string name30(30, 'b');
    // What remains of meier_with_extras after a refusal: his own name, positions, age and level,
    // but factor 100 and limit 8 in place of 150 and 12.
    const Fields kept = {"Meier", {-1, -1, 2, 6, 0}, 3, 5, 100, 8, 0, 0, 0};
    const Case cases[] = {
        {"'Meier M i 3 >9", kept, ""},
        {"\"Meier' M i 3", kept, ""},
        // "-n" is lower case only; after "-N" the minus ends everything.
        {"-N M i 3 (2)", {"", {-1, -1, 2, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, ""},
    };
    // Only the records are compared here, so the display column of these rows is left empty and is
    // not looked at.
    for (const Case& c : cases) {
        const PlayerRecord got = entered(c.line, meier_with_extras);
        EXPECT_EQ(record(c.want), got) << c.line;
    }
    // One character over the capacity must refuse the name. PlayerName::set alone would cut it to
    // 30 letters, so this expectation shows that the length is tested before the name is stored.
    const std::string refused = "'" + name31 + "' T i 3 (2)\n";
    EXPECT_EQ(record(kept), entered(refused, meier_with_extras));
    const std::string accepted = "'" + name30 + "' T i 3\n";
    EXPECT_EQ(name30, entered(accepted, meier_with_extras).name.view());
}

// At level 3 a typed limit is accepted from 3 to 20, both ends included; 2 and 21 leave the
// default of 6. Blocked games and counts behave differently when too large: 70000 is held at 32767
// instead of wrapping to 4464.
TEST(PlayerEntry, MarksThatAreRefusedAreConsumedAndReadingGoesOn) {
    const Case cases[] = {
        {" 'X' V ii 3 >2 (1)", {"X", {-1, -1, 6, 0, 0}, 2, 3, 100, 6, 0, 1, 0}, "V II 3 (1)"},
        {" 'X' V ii 3 >21 (1)", {"X", {-1, -1, 6, 0, 0}, 2, 3, 100, 6, 0, 1, 0}, "V II 3 (1)"},
        {" 'X' V ii 3 >20", {"X", {-1, -1, 6, 0, 0}, 2, 3, 100, 20, 0, 0, 0}, "V II 3 >20"},
        {" 'X' V ii 3 >3", {"X", {-1, -1, 6, 0, 0}, 2, 3, 100, 3, 0, 0, 0}, "V II 3 >3"},
        {" 'X' V ii 3 >99999999999999999999 (1)",
         {"X", {-1, -1, 6, 0, 0}, 2, 3, 100, 6, 0, 1, 0},
         "V II 3 (1)"},
        {" 'X' V ii 3 >65542 (1)", {"X", {-1, -1, 6, 0, 0}, 2, 3, 100, 6, 0, 1, 0}, "V II 3 (1)"},
        {" 'X' M iii 5 (-1), 2 DP",
         {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 2, 0, 0},
         "M III 5, 2 DP"},
        {" 'X' M iii 5 (70000)",
         {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 32767, 0},
         "M III 5 (32767)"},
        {" 'X' M iii 5 99999 DP, 70000*V",
         {"X", {-1, -1, 32767, 6, 0}, 3, 5, 100, 8, 32767, 0, 0},
         "VM III 5, 32767 DP"},
    };
    for (const Case& c : cases)
        check(c, PlayerRecord{});
}

// An item that cannot be finished ends the extras, so the valid "2 DP" or "1 HS" behind it must
// not arrive in the record. A count word is matched as a whole: "DPH" does not count as DP
// followed by a stray letter.
TEST(PlayerEntry, ItemsThatConsumeNothingStopTheExtras) {
    const Case cases[] = {
        // The closing mark is missing: the item stops the loop, an accepted number has been
        // stored already.
        {"'X' M iii 5 (3 2 DP", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 3, 0}, "M III 5 (3)"},
        {"'X' M iii 5 [0.5 2 DP", {"X", {-1, -1, 0, 6, 0}, 3, 5, 50, 8, 0, 0, 0}, "M III 5 [0.5]"},
        {"'X' M iii 5 >, 2 DP", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"'X' M iii 5 >x 2 DP", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"'X' M iii 5 () 2 DP", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"'X' M iii 5 [] 2 DP", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"'X' M iii 5 2*VX 1 DP", {"X", {-1, -1, 2, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5, 2*V"},
        {"'X' M iii 5 2 DPH 1 HS", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"'X' M iii 5 2 X 1 HS", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"'X' M iii 5 2", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"'X' M iii 5 ; 1 HS", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"'X' M iii 5 +1 HS", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
        {"'X' M iii 5 \xE4 1 HS", {"X", {-1, -1, 0, 6, 0}, 3, 5, 100, 8, 0, 0, 0}, "M III 5"},
    };
    for (const Case& c : cases)
        check(c, PlayerRecord{});
}

// The factor is doubled, cut toward zero and multiplied by 50: 9.99 becomes 19.98, then 19, then
// 950, and -1.7 becomes -3.4, then -3, then -150. Above 10 it is refused, but negative values are
// accepted down to a bound between -163.5 and -163.6.
TEST(PlayerEntry, FactorIsStoredInHalvesCutTowardZero) {
    struct FactorCase {
        const char* factor;
        int16_t percent;
    };
    const FactorCase cases[] = {
        {"[10]", 1000},  {"[10.5]", 100}, {"[1.3]", 100},       {"[0.7]", 50},     {"[1.5]", 150},
        {"[2]", 200},    {"[0.4]", 0},    {"[-0.4]", 0},        {"[-1]", -100},    {"[-1.7]", -150},
        {"[9.99]", 950}, {"[1e1]", 1000}, {"[-163.5]", -16350}, {"[-163.6]", 100}, {"[-1e9]", 100},
        {"[inf]", 100},  {"[-inf]", 100}, {"[nan]", 100},       {"[1e39]", 100},   {"[-1e39]", 100},
    };
    for (const FactorCase& c : cases) {
        // A refused factor is consumed up to its bracket, so the (1) after it is read.
        const std::string line = std::string("'X' M iii 5 ") + c.factor + " (1)";
        const PlayerRecord got = entered(line);
        EXPECT_EQ(c.percent, got.percent) << c.factor;
        EXPECT_EQ(1, got.games_blocked) << c.factor;
    }
    // A T player's default factor is 2, so a refused factor leaves 200.
    EXPECT_EQ(200, entered("'X' T i 3 [10.5]").percent);
    // A factor is displayed when it differs from the default for the positions. For a T player
    // that default is 200, so 100 appears as "[1]", while an M player with 100 shows no bracket.
    EXPECT_EQ("T I 3 [1]", player_display(entered("'X' T i 3 [1]")));
}

// The notes that entering line on start gives, in UTF-8, and the outcome.
struct Noted {
    std::string notes;
    Outcome outcome = Outcome::ok;
};
// The default start is a player with a name, positions, age and level, because the notes on a
// refused name quote what he remains: "M III 5".
Noted notes_of(std::string_view line, PlayerRecord player = meier_with_extras) {
    AutoNameCounters names;
    Noted noted;
    const std::string text = capture_output([&](Output& out) {
        Notes notes(out);
        noted.outcome = enter_player(player, names, 1, line, notes);
    });
    // The notes come out in code page 437, while the expected texts in this file are UTF-8, so
    // they are converted before the comparison.
    noted.notes = cp437_to_utf8(text);
    return noted;
}

// A refused mark is quoted alone, since reading goes on behind it. When an item stops the line,
// the note names the item first and then quotes everything from there to the end, as with `ib' and
// `ib 9'.
TEST(PlayerEntryNotes, EveryItemPassedOverIsNamedAsTyped) {
    // The unquoted X in "X M iii 5" is read as age 10, because age names ignore letter case. The M
    // then comes after the age, which is too late for a position, and the note explains that.
    const std::pair<const char*, const char*> cases[] = {
        {"'Beta' Q iii 5\n",
         "`Q' ist keine Position und kein Alter (Positionen T, A, V, M, S oder F; Alter tt, nt, i "
         "bis x); `Q iii 5' wurde übergangen."},
        {"'Keller' T ib 9", "`ib' ist kein Alter (tt, nt, i bis x); `ib 9' wurde übergangen."},
        {"'Keller' T ib", "`ib' ist kein Alter (tt, nt, i bis x) und wurde übergangen."},
        {"'X' M iii 25", "`25' ist keine Stufe von 0 bis 20 und wurde übergangen."},
        {"'X' M iii -1 (2)", "`-1' ist keine Stufe von 0 bis 20; `-1 (2)' wurde übergangen."},
        {"'X' V ii 3 >2", "`>2' ist keine Stufengrenze von 3 bis 20 und wurde übergangen."},
        {"'X' M iii 5 [10.5]", "`[10.5]' ist kein Trainingsfaktor bis 10 und wurde übergangen."},
        {"'X' M iii 5 ( -1 )", "`( -1 )' ist keine Zahl gesperrter Spiele und wurde übergangen."},
        {"'X' M iii 5 2*VD", "`D' in `2*VD' ist keine Position und wurde übergangen."},
        {"'X' T iii 5 3*M",
         "`M' in `3*M' wurde übergangen: der Spieler kann M nicht spielen; eine Stärke hat er nur "
         "auf T."},
        {"'X' M iii 5 [1.5", "`[1.5' ist keine Angabe zum Spieler und wurde übergangen."},
        {"'X' M iii 5, 4 Tore\r\n", "`4' ist keine Angabe zum Spieler; `4 Tore' wurde übergangen."},
        {"'X' M iii 5 2*VX", "`X' ist keine Angabe zum Spieler und wurde übergangen."},
        {"X M iii 5",
         "`M' ist keine Angabe zum Spieler: Positionen stehen vor dem Alter, und `X' wurde als "
         "Alter gelesen; `M iii 5' wurde übergangen."},
        {"'X' V iii M 5",
         "`M' ist keine Angabe zum Spieler: Positionen stehen vor dem Alter; "
         "`M 5' wurde übergangen."},
        {"-N T i 3", "`-N' ist keine Angabe zum Spieler; `-N T i 3' wurde übergangen."},
        {"'X' SM iii 5",
         "`M' ist kein Alter, und als Position steht es nicht in der Reihenfolge "
         "T A V M S; `M iii 5' wurde übergangen."},
        {"'X' MA iii 5",
         "`A' ist kein Alter, und als Position steht es nicht in der Reihenfolge "
         "T A V M S; `A iii 5' wurde übergangen."},
        {"'X' M iii 5 [1.2]",
         "`[1.2]' gilt als Faktor 1: der Faktor geht in Schritten von 0.5, "
         "der Rest wurde übergangen."},
        {"'X' M iii 5 [ 1.25 ]",
         "`[ 1.25 ]' gilt als Faktor 1: der Faktor geht in Schritten von "
         "0.5, der Rest wurde übergangen."},
        {"'X' M iii 5 [-0.7]",
         "`[-0.7]' gilt als Faktor -0.5: der Faktor geht in Schritten von "
         "0.5, der Rest wurde übergangen."},
        {"'X' A iii 5 2*T",
         "`T' in `2*T' wurde übergangen: der Spieler kann T nicht spielen; "
         "eine Stärke hat er nur auf A, V, M und S."},
        {"'X' TA iii 5 2*V",
         "`V' in `2*V' wurde übergangen: der Spieler kann V nicht spielen; "
         "eine Stärke hat er nur auf T und A."},
        {"'Ein Name von einunddreißig Zeic' T i 3",
         "Zeile nicht übernommen, Name länger als 30 Zeichen; der Spieler bleibt M III 5."},
        {"'Meier T i 3",
         "Zeile nicht übernommen, Name ohne schließendes Anführungszeichen; der Spieler bleibt "
         "M III 5."},
    };
    for (const auto& [line, note] : cases) {
        std::string text;
        // The input must be converted before lengths are counted: the 31-character name holds an
        // "ß", two bytes in UTF-8 and one in code page 437. The assertion stops the test if a row
        // has no such form, as its results would mean nothing.
        ASSERT_TRUE(utf8_to_cp437(line, text));
        const Noted got = notes_of(text);
        // Equality with the complete output also proves that the line gave exactly one note.
        EXPECT_EQ("Hinweis: " + std::string(note) + "\n", got.notes) << line;
        EXPECT_EQ(Outcome::noted, got.outcome) << line;
    }
    // Each refused extra has its note, and reading goes on after it.
    EXPECT_EQ(
        "Hinweis: `>2' ist keine Stufengrenze von 3 bis 20 und wurde übergangen.\n"
        "Hinweis: `[11]' ist kein Trainingsfaktor bis 10 und wurde übergangen.\n"
        "Hinweis: `(-2)' ist keine Zahl gesperrter Spiele und wurde übergangen.\n",
        notes_of("'X' V ii 3 >2 [11] (-2) (1)").notes);
}

// Separators, trailing blanks and line ends are not worth a note, nor is an extra replaced by a
// later one of its kind. The "3*V" of the earlier Huber line is absent here because a TA player
// cannot take it and it would be noted.
TEST(PlayerEntryNotes, ALineReadWholeGivesNone) {
    const char* const lines[] = {
        " 'Meier' M iii 5\n",
        " 'Huber' TA nt 4 >12, [1.5], (2), 2 DP, 1 HS\r\n",
        "'Meier'",
        " M iii 5",
        "-n M i 3 ,, ",
        "",
        "\n",
        "'X' M iii 5 \t\r\n",
        "'X' M iii 5 [1.5] [0.5] [10] [-1]",
    };
    for (const char* line : lines) {
        const Noted got = notes_of(line);
        EXPECT_EQ("", got.notes) << line;
        EXPECT_EQ(Outcome::ok, got.outcome) << line;
    }
}

// The number restarts at 1 whenever the round differs from the last one counted. Going back from
// round 5 to round 1 therefore gives "0.1 " again, since the counters remember one round and not a
// list of them.
TEST(PlayerEntry, AutomaticNamesCountWithinTheRound) {
    AutoNameCounters names;
    PlayerRecord player;
    // The counters and the player are captured by reference so that they carry over between calls.
    // The name is copied into a string because view() points into the player, which the next call
    // overwrites.
    const auto next_name = [&](int16_t round) {
        enter_quietly(player, names, round, " -n M i 3\n");
        return std::string(player.name.view());
    };
    EXPECT_EQ("0.1 ", next_name(1));
    EXPECT_EQ("0.2 ", next_name(1));
    EXPECT_EQ("4.1 ", next_name(5));
    EXPECT_EQ("4.2 ", next_name(5));
    EXPECT_EQ("0.1 ", next_name(1));
    EXPECT_EQ("M I 3", player_display(player));
    EXPECT_EQ(1, player.age);
    // Only "-n" counts: a quoted name leaves the counters alone.
    enter_quietly(player, names, 1, "'Meier' M i 3");
    EXPECT_EQ("0.2 ", next_name(1));
    // The counters hold the round less one, the same number that stands before the dot. That is
    // why new counters with round 0 already match round 1.
    EXPECT_EQ(0, names.round);
    EXPECT_EQ(2, names.count);
}

// The stored 10 matches round 11, so counting continues from 32767 and wraps to -32768. The entry
// also shows that "-n" needs no blank before the positions.
TEST(PlayerEntry, AutomaticNameNumberWrapsAt16Bits) {
    AutoNameCounters names{10, 32767};
    PlayerRecord player;
    enter_quietly(player, names, 11, "-nM i 3");
    EXPECT_EQ("10.-32768 ", player.name.view());
    EXPECT_EQ("M I 3", player_display(player));
}

// Length alone must not break reading: a huge name is refused like one of 31 characters, and huge
// numbers follow the same rules as in the short cases, with level, limit and factor refused and
// blocked games held at 32767.
TEST(PlayerEntry, LongLinesAreReadWhole) {
    const std::string long_name = "'" + std::string(100000, 'a') + "' T i 3";
    EXPECT_EQ(record({"Meier", {-1, -1, 2, 6, 0}, 3, 5, 100, 8, 0, 0, 0}),
              entered(long_name, meier_with_extras));
    const std::string digits(100000, '9');
    const std::string numbers = "'X' M iii " + digits + " >" + digits;
    EXPECT_EQ(5, entered(numbers, meier_with_extras).level);
    const std::string marks = "'X' M iii 5 >" + digits + " [" + digits + "] (" + digits + ")";
    const PlayerRecord got = entered(marks);
    EXPECT_EQ(8, got.level_limit);
    EXPECT_EQ(100, got.percent);
    EXPECT_EQ(32767, got.games_blocked);
    std::string many_factors = "'X' M iii 5";
    for (int i = 0; i < 100000; ++i)
        many_factors += " [0.5]";
    // The "(4)" stands behind 100000 accepted factors, so finding it in the record shows that the
    // number of extras in one line is not cut off.
    const PlayerRecord factors = entered(many_factors + " (4)");
    EXPECT_EQ(50, factors.percent);
    EXPECT_EQ(4, factors.games_blocked);
}

// Any bytes, any length: the record stays inside its ranges.
TEST(PlayerEntry, NoLineLeavesAFieldOutsideItsRange) {
    // Mostly characters that mean something to the entry, so that random lines get past the name
    // and reach the later parts. The zero byte is added separately because the string constructor
    // would stop at one inside the literal.
    std::string alphabet = " \t\n\r,'\"-n>[](*)0123456789.eETAVMSFtavmsfixDPHdph\xE4";
    alphabet.push_back('\0');
    // The fixed seed yields the same sequence of lines in each run, so a failure can be repeated.
    std::mt19937 random(20240601);
    AutoNameCounters names;
    // Player and counters live outside the loop on purpose: each line meets whatever the lines
    // before it left behind, not just a default record.
    PlayerRecord player;
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        const int length = static_cast<int>(random() % 80);
        for (int i = 0; i < length; ++i) {
            // About one character in eight is an arbitrary byte, the rest come from the alphabet.
            line += random() % 8 == 0 ? static_cast<char>(random() % 256)
                                      : alphabet[random() % alphabet.size()];
        }
        enter_quietly(player, names, static_cast<int16_t>(1 + random() % 11), line);
        ASSERT_LE(player.name.view().size(), PlayerName::capacity) << line;
        ASSERT_TRUE(player.age >= -1 && player.age <= 10) << line;
        ASSERT_TRUE(player.level >= 0 && player.level <= 20) << line;
        ASSERT_TRUE(player.level_limit >= 0 && player.level_limit <= 20) << line;
        // There is no lower bound because negative factors are accepted. The remainder test holds
        // for them too: -150 % 50 is 0.
        ASSERT_TRUE(player.percent % 50 == 0 && player.percent <= 1000) << line;
        ASSERT_TRUE(player.dp >= 0 && player.hs >= 0 && player.games_blocked >= 0) << line;
        // Strengths have no upper bound to test here, since a typed count may reach the largest
        // 16-bit value.
        for (const int16_t s : player.strength)
            ASSERT_GE(s, -1) << line;
        ASSERT_LE(player_display(player).size(), 255u);
    }
}

}  // namespace
}  // namespace kef
