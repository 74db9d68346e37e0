/*
 * Checks that a squad written out as commands reads back as the same squad. RandomEntry makes the
 * input for two round trips: one takes single records through entry_line and back, the other runs
 * the program twice in memory and compares the written files and printed tables. Two tables of
 * fixed cases pin down the exact wording between them. The seeds are constants, so a failing line
 * comes up again on the next run with the same standard library.
 */
#include "squad/command_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "player/display.h"
#include "player/entry.h"
#include "testing/capture.h"
#include "testing/in_memory.h"
#include "testing/quiet.h"
#include "text/ascii.h"
#include "text/cp437.h"

namespace kef {
namespace {

// Random entry lines of every kind of item that the entry reads, refused ones included.
class RandomEntry {
  public:
    explicit RandomEntry(unsigned seed) : random_(seed) {}

    // Both ends are included, so number(0, 9) == 0 holds about once in ten calls. Each call
    // advances random_, so adding or reordering calls changes every line after it.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string name() {
        if (number(0, 9) == 0) return "-n ";
        if (number(0, 9) == 0) return "";
        const char quote = number(0, 1) == 0 ? '\'' : '"';
        // The other quote character may occur inside the name, which makes entry_line choose its
        // quotes by the name's content.
        const char other = quote == '\'' ? '"' : '\'';
        // The letters are strings because an umlaut takes two bytes in UTF-8.
        const std::string letters[] = {"a", "b", "e", "h", " ", "Ä", "ö",
                                       "ü", "ß", "X", "-", ".", ",", std::string(1, other)};
        std::string text(1, quote);
        const int length = number(0, 32);  // over 30 is refused
        for (int i = 0; i < length; ++i)
            text += letters[number(0, std::size(letters) - 1)];
        return text + quote + " ";
    }

    std::string positions() {
        if (number(0, 5) == 0) return "";
        std::string run;
        // Each letter is taken with a chance of one in three, in this order and in either case, so
        // a run has no letter twice. When none is taken, the run is "F".
        for (const char letter : std::string_view("TAVMSF")) {
            if (number(0, 2) == 0) run += number(0, 1) == 0 ? letter : ascii_lower(letter);
        }
        return run.empty() ? "F " : run + " ";
    }

    // Joins name, positions, age, level and up to six extras in that order. Age and level are each
    // left out about once in six lines, so that incomplete entries are covered too.
    std::string line() {
        static constexpr const char* ages[] = {"tt", "nT",  "i",    "ii", "III", "iv", "v",
                                               "vi", "vii", "VIII", "ix", "x",   "xi"};
        std::string text = name() + positions();
        if (number(0, 5) != 0) text += std::string(ages[number(0, 12)]) + " ";
        if (number(0, 5) != 0) text += std::to_string(number(-1, 22)) + " ";
        for (int extras = number(0, 6); extras > 0; --extras) {
            switch (number(0, 6)) {
                case 0:
                    text += ">" + std::to_string(number(0, 21));
                    break;
                case 1:
                    // Halves from -2 to 10.5, which to_string writes with six decimals, as in
                    // "10.500000".
                    text += "[" + std::to_string(number(-4, 21) / 2.0) + "]";
                    break;
                case 2:
                    text += "(" + std::to_string(number(-1, 4)) + ")";
                    break;
                case 3: {
                    // The letters after the star may all be missed, which leaves a count without a
                    // position, such as "5*".
                    text += std::to_string(number(0, 14)) + "*";
                    for (const char letter : std::string_view("TAVMS")) {
                        if (number(0, 2) == 0) text += letter;
                    }
                    break;
                }
                case 4:
                    text += std::to_string(number(0, 9)) + " DP";
                    break;
                case 5:
                    text += std::to_string(number(0, 9)) + " HS";
                    break;
                default:
                    // A lone comma, which with the separator below can give two commas in a row.
                    text += ",";
                    break;
            }
            text += number(0, 1) == 0 ? ", " : " ";
        }
        return text + "\n";
    }

    std::string wert_options() {
        static constexpr const char* forms[] = {"",    "-h",   " 3",    " -2 5",   " 4 11",
                                                " -v", " -tv", " 2 -k", " 7 x -R", " -5 3 9"};
        // The bounds here must match the number of forms above.
        return forms[number(0, 9)];
    }

  private:
    std::mt19937 random_;
};

// A failed conversion marks the test as failed but does not stop it; the text is returned all the
// same.
std::string cp437(std::string_view utf8) {
    std::string text;
    EXPECT_TRUE(utf8_to_cp437(utf8, text));
    return text;
}

// The written line of a player entered from any line enters him again as the same record,
// whatever the record it is entered over.
TEST(CommandFile, TheEntryLineOfAnyEnteredPlayerEntersTheSameRecord) {
    RandomEntry random(20261218);
    AutoNameCounters names;
    PlayerRecord player, other;
    for (int i = 0; i < 20000; ++i) {
        // player is not reset between rounds, so each random line is entered over the record that
        // the lines before it left.
        const std::string typed = cp437(random.line());
        enter_quietly(player, names, 1, typed);
        const std::string line = entry_line(player, player.name.view());
        ASSERT_TRUE(line.starts_with(":")) << line;
        // The written line is entered over the record of the round before, not over an empty one.
        // An item that entry_line left out wrongly would then keep a foreign value and show up in
        // the comparison.
        PlayerRecord again = other;
        AutoNameCounters unused;
        // The leading ":" is cut off, because enter_quietly is given only what follows it.
        enter_quietly(again, unused, 1, std::string_view(line).substr(1));
        ASSERT_EQ(player, again) << typed << "-> " << line << "\n"
                                 << player_display(player) << " / " << player_display(again);
        other = player;
    }
}

TEST(CommandFile, LinesReadAsThePlayerIsShown) {
    struct Case {
        const char* entered;
        const char* written;
    };
    // With T first, a position outside the run cannot be played, so the 3*V of the TA player is
    // gone from his line. A strength in the run counts as 6 unless written, so 12*M follows the M.
    // One item for two positions, 3*VS, comes back as two.
    const Case cases[] = {
        {"'Meier' M iii 5", ": 'Meier' M III 5"},
        {"'Huber' TA nt 4 >12, [1.5], (2), 3*V, 2 DP, 1 HS",
         ": 'Huber' TA nT 4 >12 [1.5] (2), 2 DP, 1 HS"},
        {"'Huber' M nt 4, 3*VS", ": 'Huber' M nT 4, 3*V, 3*S"},
        {"\"O'Neil\" T v 10, 3*A", ": \"O'Neil\" T V 10"},
        {"M ii 6", ": M II 6"},
        {"'Kurz' A i 2, 4*T", ": 'Kurz' A I 2"},
        {"'Voll' TVS ii 3, 2*A", ": 'Voll' TVS II 3"},
        {"'Drei' M ii 3, 12*M", ": 'Drei' M II 3, 12*M"},
        {"", ": F nT 0 >0"},
    };
    for (const Case& c : cases) {
        PlayerRecord player;
        AutoNameCounters names;
        // The empty case skips the entry and writes a record as it is constructed.
        if (*c.entered != '\0') enter_quietly(player, names, 1, c.entered);
        EXPECT_EQ(c.written, entry_line(player, player.name.view())) << c.entered;
    }
}

TEST(CommandFile, WertLinesKeepTheNumbersThatChoseTheCourse) {
    struct Case {
        const char* typed;
        const char* line;
    };
    // Letters that set an age come back as numbers: -t as -2, -tv as -2 11. Letters such as -k
    // leave no trace, since wert_words looks only at the two ages.
    const Case cases[] = {
        {"", "wert -h"},           {" -k", "wert -h"},          {" 3", "wert 3 -h"},
        {" -2 5", "wert -2 5 -h"}, {" -t", "wert -2 -h"},       {" -v", "wert -v -h"},
        {" -tv", "wert -2 11 -h"}, {" -5 3 9", "wert -2 3 -h"}, {" 7 x -R", "wert 7 -h"},
    };
    for (const Case& c : cases) {
        Notes none;
        EXPECT_EQ(c.line, wert_line(wert_words(parse_wert_options(c.typed, none)))) << c.typed;
    }
}

// A table without the marks of rows whose entry line was not taken whole: the file's lines
// are taken whole, so its players carry no mark. The line of marked names goes on in lines
// that begin with two blanks.
std::string without_marks(const std::string& table) {
    std::string text;
    bool in_marked_names = false;
    for (const std::string& line : lines_of(table)) {
        // The flag carries over from line to line: "! " sets it, lines with two leading blanks
        // keep it, and the first other line clears it and is copied.
        in_marked_names = line.starts_with("! ") || (in_marked_names && line.starts_with("  "));
        if (in_marked_names) continue;
        text += line.ends_with(" !") ? line.substr(0, line.size() - 2) : line;
        text += '\n';
    }
    return text;
}

// The file of a squad of random players, run in a fresh kef, rebuilds the same squad list:
// the same rows, values and courses, and the same file once more.
TEST(CommandFile, RunningTheFileRebuildsTheSameSquadList) {
    for (const bool utf8 : {false, true}) {
        RandomEntry random(utf8 ? 7 : 11);
        std::string first = "setze Ab-Runde 3\n";
        for (int i = 0; i < 60; ++i) {
            std::string line = random.line();
            // A line starting with -n or an empty name gets a numbered name of its own. Both
            // beginnings are two characters long, so substr(2) removes either.
            if (line.starts_with("-n") || line.starts_with("\"\"") || line.starts_with("''")) {
                line = "'Ersatz " + std::to_string(i) + "' " + line.substr(2);
            }
            // The first player is fixed, because the check of the spelling below needs a known
            // name. Its Ł does not exist in CP437, so that spelling can appear in the file only in
            // the UTF-8 run.
            if (i == 0) line = "'Łukasz Öztürk' M iii 5\n";
            // The random line brings its own line end, so "wert" begins a new command.
            first += ": " + (utf8 ? line : cp437(line)) + "wert" + random.wert_options() + "\n";
        }
        first += "liste -b kader\nliste\n";
        MemoryFileSystem files;
        files.files["erst.kef"] = first;
        const InMemoryRun made = run_in_memory(files, {"-z", "erst.kef"}, "", utf8);
        ASSERT_EQ(0, made.status) << made.err;
        const std::string written = files.files["kader.kef"];
        // Guards against a nearly empty file, which would rebuild itself without proving anything.
        ASSERT_GT(std::count(written.begin(), written.end(), '\n'), 60) << written;
        EXPECT_EQ(utf8, written.find("'Łukasz Öztürk' M III 5") != std::string::npos);

        // The second run sets the same Ab-Runde before it reads the file, since the values are to
        // be compared under equal parameters.
        files.files["wieder.kef"] = "setze Ab-Runde 3\nein kader\nliste -b zweit\nliste\n";
        const InMemoryRun again = run_in_memory(files, {"-z", "wieder.kef"}, "", utf8);
        ASSERT_EQ(0, again.status) << again.err;
        EXPECT_EQ(written, files.files["zweit.kef"]);
        const std::string table = made.out.substr(made.out.find("kader.kef: "));
        const std::string rebuilt = again.out.substr(again.out.find("zweit.kef: "));
        // The first table must hold marked names, or without_marks would have nothing to remove.
        // The rebuilt table is compared unstripped, so a mark in it fails the test.
        EXPECT_NE(std::string::npos, table.find("\n! Spieler mit "));
        // Both tables are compared from their first line end on, because the line before it names
        // two different files.
        EXPECT_EQ(without_marks(table.substr(table.find('\n'))),
                  rebuilt.substr(rebuilt.find('\n')));
    }
}

}  // namespace
}  // namespace kef
