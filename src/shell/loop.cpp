#include "shell/loop.h"

#include <string>

#include "console/signals.h"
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

// Reads the next line of the current input, as it stands: through the line editor when the
// input is the console and there is one, otherwise from the input stream. A byte-order mark
// at the start of the input is dropped.
LineStatus read_input_line(Session& session, std::string& line) {
    const LinePlace place = session.input.lines_read == 0 ? LinePlace::first : LinePlace::later;
    if (!session.input_is_console() || session.terminal == nullptr ||
        !session.terminal->editing()) {
        return read_line(session.input.file, line, place);
    }
    const LineStatus status = session.terminal->read_line(line);
    if (status == LineStatus::ok && place == LinePlace::first) drop_byte_order_mark(line);
    return status;
}

// Tells the console's error stream where the run stopped: in the line with the number line of
// the input that name names.
void report_error_stop(Session& session, const std::string& name, long long line) {
    session.console_err.print("kef: Abbruch nach einem Fehler in %s, Zeile %lld.\n", name.c_str(),
                              line);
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
        if (ending_signal() != 0) return LoopEnd::signal;
        show_prompt(session);
        // A prompt into a pipe without a reader ends kef before it waits for a line.
        note_broken_pipe(session.console_files[1], session.console_files[2]);
        if (ending_signal() != 0) return LoopEnd::signal;
        const LineStatus status = read_input_line(session, line);
        // A signal also ends the read it interrupted: that is no read error.
        if (ending_signal() != 0) return LoopEnd::signal;
        if (status == LineStatus::error) {
            session.output.error("%s\n", "Nächste Zeile kann nicht gelesen werden."_cp);
            return LoopEnd::read_error;
        }
        if (status == LineStatus::end) {
            if (session.input.serial == stop_serial || session.input_stack.empty()) {
                return LoopEnd::stream_ended;
            }
            ein_command(session, "");
            continue;
        }
        ++session.input.lines_read;
        // The line's place, before its command can change the input.
        const std::string name = session.stop_on_error ? session.input.name : std::string();
        const long long line_number = session.input.lines_read;
        const unsigned long long errors_before = session.errors.messages;
        session.line = decode_line(session.charset, std::move(line));
        const bool ende = run_command_line(session, session.line.text);
        check_console_output(session);
        if (session.stops_after(errors_before)) {
            report_error_stop(session, name, line_number);
            return LoopEnd::error_stop;
        }
        if (ende) return LoopEnd::ende;
    }
}

}  // namespace kef
