// The command table, the lookup of a command word by prefix, and the dispatch to the
// handlers. The shell's own commands (`hilfe`, `echo`, `version`) live here too.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "text/output.h"

namespace kef {

class Session;

enum class CommandCode : int16_t {
    none = 0,
    setze = 1,
    wert = 2,
    overview = 3,
    spieler = 4,
    memory = 5,
    ein = 6,
    aus = 7,
    durch = 8,
    kauf = 9,
    ende = 10,
    comment = 11,
    ghw = 12,
    echo = 13,
    version = 14,
};

struct CommandEntry {
    std::string_view name;
    int16_t min_length;
    CommandCode code;
};

// Sorted by name in byte order: the binary search of lookup_command depends on it.
inline constexpr std::array<CommandEntry, 17> command_table = {{
    {"#", 1, CommandCode::comment},
    {":", 1, CommandCode::spieler},
    {"=", 1, CommandCode::setze},
    {"?", 1, CommandCode::overview},
    {"aus", 1, CommandCode::aus},
    {"durch", 1, CommandCode::durch},
    {"echo", 2, CommandCode::echo},
    {"ein", 2, CommandCode::ein},
    {"ende", 2, CommandCode::ende},
    {"ghw", 1, CommandCode::ghw},
    {"hilfe", 1, CommandCode::overview},
    {"kauf", 1, CommandCode::kauf},
    {"memory", 1, CommandCode::memory},
    {"setze", 2, CommandCode::setze},
    {"spieler", 2, CommandCode::spieler},
    {"version", 1, CommandCode::version},
    {"wert", 1, CommandCode::wert},
}};

struct LookupResult {
    CommandCode code;
    std::size_t word_length;  // characters of the command word in the line
};

// Finds the command whose name begins with the command word at the start of line (a
// punctuation character alone, or a run of ASCII letters in any case). A word that matches
// nothing, or is too short for the row it meets, gets its message and the code none.
LookupResult lookup_command(std::string_view line, Output& out);

// Runs the handler of code with the rest of the line.
void dispatch_command(Session& session, CommandCode code, std::string_view rest);

void print_help(Output& out);
void print_version(Output& out);
void echo_command(Output& out, std::string_view rest);

}  // namespace kef
