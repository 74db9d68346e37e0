#include "shell/loop.h"

#include <string>

#include "console/terminal.h"
#include "player/display.h"
#include "shell/commands.h"
#include "shell/redirect.h"
#include "shell/session.h"
#include "text/cp437.h"
#include "text/cursor.h"

namespace kef {
namespace {

// Writes the prompt "(display) " of the current player before a line is read from the
// console: to the console's error stream, or through the line editor when there is one.
void show_prompt(Session& session) {
    if (!session.input_is_console()) return;
    // What the last command wrote comes before the prompt, also through a pipe.
    session.console_out.flush();
    const std::string display = player_display(session.player, 255);
    if (session.terminal != nullptr && session.terminal->editing()) {
        session.terminal->set_prompt("(" + display + ") ");
        return;
    }
    session.console_err.print("(%s) ", display.c_str());
    session.console_err.flush();
}

// Reads the next line of the current input: through the line editor when the input is the
// console and there is one, otherwise from the input stream.
LineStatus read_input_line(Session& session, std::string& line) {
    if (session.input_is_console() && session.terminal != nullptr && session.terminal->editing()) {
        return session.terminal->read_line(line);
    }
    return read_line(session.input.file, line);
}

}  // namespace

bool run_command_line(Session& session, std::string_view line) {
    Cursor cursor(line);
    cursor.skip_space();
    if (cursor.at_end()) {
        // Blank lines of a command file reappear as empty lines in the output.
        if (!session.input_is_console()) session.output.print("\n");
        return false;
    }
    const std::string_view command = cursor.rest();
    const LookupResult found = lookup_command(command, session.output);
    if (found.command != nullptr && found.command->handler == ends_loop) return true;
    dispatch_command(session, found.command, command.substr(found.word_length));
    return false;
}

LoopEnd command_loop(Session& session, int stop_serial) {
    std::string line;
    for (;;) {
        show_prompt(session);
        const LineStatus status = read_input_line(session, line);
        if (status == LineStatus::error) {
            session.output.print("%s\n", "Nächste Zeile kann nicht gelesen werden."_cp);
            return LoopEnd::read_error;
        }
        if (status == LineStatus::end) {
            if (session.input.serial == stop_serial || session.input_stack.empty()) {
                return LoopEnd::stream_ended;
            }
            ein_command(session, "");
            continue;
        }
        const bool ende = run_command_line(session, line);
        check_console_output(session);
        if (ende) return LoopEnd::ende;
    }
}

}  // namespace kef
