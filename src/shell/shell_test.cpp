#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "shell/commands.h"
#include "testing/capture.h"
#include "testing/in_memory.h"
#include "text/cp437.h"

namespace kef {
namespace {

TEST(CommandTable, IsSortedForTheBinarySearch) {
    for (std::size_t i = 1; i < command_table.size(); ++i) {
        EXPECT_LT(command_table[i - 1].name, command_table[i].name);
    }
}

struct Lookup {
    CommandCode code;
    std::size_t length;
    std::string message;
};

Lookup lookup(std::string_view line) {
    LookupResult result{};
    const std::string message =
        capture_output([&](Output& out) { result = lookup_command(line, out); });
    return {result.code, result.word_length, message};
}

TEST(Lookup, FindsEveryCommandByItsShortestPrefix) {
    const std::pair<const char*, CommandCode> cases[] = {
        {"#", CommandCode::comment},       {":x", CommandCode::spieler},
        {"=", CommandCode::setze},         {"?", CommandCode::overview},
        {"a", CommandCode::aus},           {"d", CommandCode::durch},
        {"ec", CommandCode::echo},         {"ei", CommandCode::ein},
        {"en", CommandCode::ende},         {"g", CommandCode::ghw},
        {"h", CommandCode::overview},      {"k", CommandCode::kauf},
        {"m", CommandCode::memory},        {"se", CommandCode::setze},
        {"sp", CommandCode::spieler},      {"v", CommandCode::version},
        {"w", CommandCode::wert},          {"WeRt3", CommandCode::wert},
        {"spieler", CommandCode::spieler}, {"MEMORY+", CommandCode::memory},
    };
    for (const auto& [line, code] : cases) {
        const Lookup found = lookup(line);
        EXPECT_EQ(code, found.code) << line;
        EXPECT_EQ("", found.message) << line;
    }
    EXPECT_EQ(4u, lookup("WeRt3").length);
    EXPECT_EQ(1u, lookup(":'Meier'").length);
}

TEST(Lookup, ReportsAmbiguousAndUnknownWords) {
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
        EXPECT_EQ(CommandCode::none, found.code) << line;
        EXPECT_EQ(message, found.message) << line;
    }
}

TEST(InMemory, RunsCommandFilesWithoutRealFiles) {
    MemoryFileSystem files;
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
    EXPECT_EQ(std::string("gehawert.dat: ") + "Datei kann nicht geöffnet werden."_cp + "\na\n",
              run.out);
    EXPECT_EQ("(F nT 0 >0) (F nT 0 >0) (F nT 0 >0) ", run.err);
}

}  // namespace
}  // namespace kef
