/*
 * Checks how a typed word finds its row in the command table, and how whole runs behave without
 * real files. The lookup tests turn the found row and the captured message into plain strings. The
 * in-memory tests pass arguments, files and keyboard text to a complete run and compare what comes
 * out.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string>

#include "shell/commands.h"
#include "testing/capture.h"
#include "testing/in_memory.h"
#include "text/ascii.h"
#include "text/cp437.h"

namespace kef {
namespace {

struct Lookup {
    std::string command;  // the name of the row found, empty when none
    std::size_t length;
    std::string message;
};

// A failed lookup leaves the command null, which becomes the empty string here and can be compared
// like a name.
Lookup lookup(std::string_view line) {
    LookupResult result{};
    const std::string message =
        capture_output([&](Output& out) { result = lookup_command(line, out); });
    return {result.command != nullptr ? std::string(result.command->name) : "", result.word_length,
            message};
}

const CommandEntry& row_named(std::string_view name) {
    for (const CommandEntry& row : command_table()) {
        if (row.name == name) return row;
    }
    // ADD_FAILURE fails the test but lets it run on, so a valid reference must still be returned;
    // the first row serves, provided the table is not empty.
    ADD_FAILURE() << "no row " << name;
    return command_table().front();
}

// The command word is one punctuation character or the run of letters, in any mix of cases,
// up to the first character that is no letter.
TEST(Lookup, TheWordEndsAtTheFirstCharacterThatIsNoLetter) {
    struct Case {
        const char* line;
        const char* command;
        std::size_t length;
    };
    const Case cases[] = {
        {":x", ":", 1},           {":'Meier'", ":", 1},          {"WeRt3", "wert", 4},
        {"MEMORY+", "memory", 6}, {"sPiElEr 'A'", "spieler", 7},
    };
    for (const Case& c : cases) {
        const Lookup found = lookup(c.line);
        EXPECT_EQ(c.command, found.command) << c.line;
        EXPECT_EQ(c.length, found.length) << c.line;
        EXPECT_EQ("", found.message) << c.line;
    }
}

TEST(Lookup, ShortFormsRunTheHandlerOfTheirWord) {
    EXPECT_EQ(row_named("setze").handler, row_named("=").handler);
    EXPECT_EQ(row_named("spieler").handler, row_named(":").handler);
    EXPECT_EQ(row_named("hilfe").handler, row_named("?").handler);
    EXPECT_EQ(ends_loop, row_named("ende").handler);
}

// Every beginning of every command word, in lower and in upper case: those shorter than the
// shortest form are ambiguous, the others select the command, and one letter more is unknown.
TEST(Lookup, EveryPrefixOfEveryCommandWord) {
    const std::pair<std::string_view, std::string_view> shortest_forms[] = {
        {"#", "#"},        {":", ":"},       {"=", "="},     {"?", "?"},     {"aus", "a"},
        {"bericht", "b"},  {"chronik", "c"}, {"durch", "d"}, {"echo", "ec"}, {"ein", "ei"},
        {"ende", "en"},    {"ghw", "g"},     {"hilfe", "h"}, {"kauf", "k"},  {"liste", "l"},
        {"memory", "m"},   {"nimm", "n"},    {"plan", "p"},  {"runde", "r"}, {"setze", "se"},
        {"spieler", "sp"}, {"version", "v"}, {"wert", "w"},
    };
    // Stops the test when the table has gained or lost a row: a new command needs its shortest
    // form in the list above.
    ASSERT_EQ(std::size(shortest_forms), command_table().size());
    for (const auto& [word, shortest] : shortest_forms) {
        // Length 0 is a line with only its line end: the empty word begins every name and counts
        // as ambiguous. For "echo", lengths 0 and 1 are ambiguous, and 2 to 4 find the row.
        for (std::size_t length = 0; length <= word.size(); ++length) {
            const std::string prefix(word.substr(0, length));
            std::string upper = prefix;
            for (char& c : upper)
                c = ascii_upper(c);
            for (const std::string& typed : {prefix, upper}) {
                const Lookup found = lookup(typed + "\n");
                EXPECT_EQ(length, found.length) << typed;
                if (length < shortest.size()) {
                    EXPECT_EQ("", found.command) << typed;
                    // The message shows the word in lower case however it was typed: "e" and "E"
                    // both give "e: mehrdeutiger Befehl.".
                    EXPECT_EQ(prefix + ": mehrdeutiger Befehl.\n", found.message) << typed;
                } else {
                    EXPECT_EQ(word, found.command) << typed;
                    EXPECT_EQ("", found.message) << typed;
                }
            }
        }
        // Punctuation words are left out because they end after one character: ":x" is the command
        // ":", not an unknown word.
        if (word.size() > 1) {
            const std::string longer = std::string(word) + "x";
            const Lookup found = lookup(longer);
            EXPECT_EQ("", found.command) << longer;
            EXPECT_EQ(longer + ": unbekannter Befehl.\n", found.message) << longer;
        }
    }
}

TEST(Lookup, ReportsAmbiguousAndUnknownWords) {
    // "5" and "\x84rger" begin with neither letter nor punctuation, so their word is empty and the
    // message starts with its colon. "@", "[", "`" and "{" border the ASCII letter ranges and
    // would expose a range check that is off by one.
    const std::pair<const char*, const char*> cases[] = {
        {"e", "e: mehrdeutiger Befehl.\n"},    {"s 1", "s: mehrdeutiger Befehl.\n"},
        {"5", ": mehrdeutiger Befehl.\n"},     {"\x84rger", ": mehrdeutiger Befehl.\n"},
        {"!", "!: unbekannter Befehl.\n"},     {"wertx", "wertx: unbekannter Befehl.\n"},
        {"zzz", "zzz: unbekannter Befehl.\n"}, {"echox", "echox: unbekannter Befehl.\n"},
        {"/x", "/: unbekannter Befehl.\n"},    {"@", "@: unbekannter Befehl.\n"},
        {"[", "[: unbekannter Befehl.\n"},     {"`", "`: unbekannter Befehl.\n"},
        {"{", "{: unbekannter Befehl.\n"},     {"~", "~: unbekannter Befehl.\n"},
    };
    for (const auto& [line, message] : cases) {
        const Lookup found = lookup(line);
        EXPECT_EQ("", found.command) << line;
        EXPECT_EQ(message, found.message) << line;
    }
}

// A word that begins several names gets a note with all of them; a line that begins no word a
// note on what one is; an unknown word none.
TEST(Lookup, NotesNameTheCandidatesOfAnAmbiguousWord) {
    const std::pair<const char*, const char*> cases[] = {
        {"s 1", "Hinweis: `s' kann setze oder spieler sein.\n"},
        {"E", "Hinweis: `e' kann echo, ein oder ende sein.\n"},
        {"4711 x",
         "Hinweis: `4711' beginnt kein Befehlswort: ein Befehl ist ein Satzzeichen oder "
         "ein Wort aus Buchstaben, etwa `wert' oder `w'.\n"},
        {"zzz", ""},
        {"wert", ""},
    };
    for (const auto& [line, note] : cases) {
        const std::string noted = capture_output([line = line](Output& err) {
            Notes notes(err);
            note_failed_lookup(line, notes);
        });
        EXPECT_EQ(note, noted) << line;
    }
}

TEST(InMemory, RunsCommandFilesWithoutRealFiles) {
    MemoryFileSystem files;
    // Names are completed on the way: "job" opens job.kef, and `aus log` writes log.txt, so only
    // "hallo" reaches the console. With -z neither the default table nor the keyboard loop
    // follows.
    files.files["job.kef"] = "echo hallo\naus log\necho im log\n";
    const InMemoryRun run = run_in_memory(files, {"-z", "job"}, "");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("hallo\n", run.out);
    EXPECT_EQ("im log\n", files.files["log.txt"]);
}

TEST(InMemory, ConsoleLoopShowsThePromptBeforeEveryRead) {
    MemoryFileSystem files;
    const InMemoryRun run = run_in_memory(files, {}, "echo a\n\nende\necho nie\n");
    EXPECT_EQ(0, run.status);
    // With no arguments the start tries gehawert.dat first; its absence is reported on the output,
    // but the status stays 0 without -e.
    EXPECT_EQ(std::string("gehawert.dat: ") + "Datei kann nicht geöffnet werden."_cp + "\na\n",
              run.out);
    // Three prompts for three reads: `echo a`, the empty line and `ende`. The line after `ende`
    // adds neither a prompt nor output.
    EXPECT_EQ("(F nT 0 >0) (F nT 0 >0) (F nT 0 >0) ", run.err);
}

}  // namespace
}  // namespace kef
