// The command table: one row per command with its name, its shortest abbreviation, its
// description in the overview of `hilfe` and its handler. The lookup of a command word by
// prefix, the dispatch and the overview are all read from it. The shell's own commands
// (`hilfe`, `echo`, `version`) live here too.
//
// A new command is one row in commands.cpp: its handler over the Session (handing the command
// exactly the parts it touches and returning its Outcome), its row at its place in the byte
// order of the names with its option table, and its name in the overview where `hilfe` lists
// it. The shortest abbreviations follow from the names; the compiler checks the order, the
// overview and that the command takes a first letter of its own. docs/HACKING.md has the
// whole recipe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "text/line.h"
#include "text/notes.h"
#include "text/options.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

struct Session;

// Runs a command with the rest of its line: from the first character after the command word,
// the line end included. Gives what the command's work came to.
using CommandHandler = Outcome (*)(Session& session, const LineText& rest);

// The handler of `ende`: the loop ends on it, so it never reaches the dispatch.
inline constexpr CommandHandler ends_loop = nullptr;

struct CommandEntry {
    std::string_view name;  // the command word in lower case
    int16_t min_length;     // the fewest characters of a typed word that select this row
    // The description in the overview of `hilfe`; empty for a row listed beside another one
    // (`=` beside `setze`) or not listed at all (`version`).
    std::string_view help;
    CommandHandler handler;
    // Its letters and operands, as the manual's synopsis names them; none for a command that
    // reads its text in a way of its own (`setze`, `spieler`, `kauf`, the streams' commands).
    CommandSyntax syntax;
};

// The rows, sorted by name in byte order.
std::span<const CommandEntry> command_table();

struct LookupResult {
    const CommandEntry* command;  // the row found, or nullptr
    std::size_t word_length;      // characters of the command word in the line
};

// Finds the command whose name begins with the command word at the start of line (a
// punctuation character alone, or a run of ASCII letters in any case). A word that matches
// nothing, or is too short for the row it meets, gets its message and no row.
LookupResult lookup_command(std::string_view line, Output& out);
// The same for a line as read: a first word that holds a character CP437 lacks (which its text
// shows as "?") names no command, whatever its text would name: "%s: unbekannter Befehl.".
LookupResult lookup_command(const LineText& line, Output& out);

// For a command word that begins more than one name, a note names them all; for a line that
// begins no command word, a note says what one is. An unknown word gets no note.
void note_failed_lookup(std::string_view line, Notes& notes);

// Runs the handler of command with the rest of the line; writes the hint line when there is
// no command to run (refused: the lookup wrote why).
Outcome dispatch_command(Session& session, const CommandEntry* command, const LineText& rest);

void print_help(Output& out);
void print_version(Output& out);
void echo_command(Output& out, std::string_view rest);

}  // namespace kef
