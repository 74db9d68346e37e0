#include "shell/loop.h"

#include <string>

#include "console/signals.h"
#include "console/terminal.h"
#include "io/status.h"
#include "player/display.h"
#include "shell/commands.h"
#include "shell/session.h"
#include "streams/redirect.h"
#include "text/cp437.h"
#include "text/cursor.h"

namespace kef {
namespace {

// Writes the prompt "(display) " of the current player before a line is read from the
// console: to the console's error stream, or through the line editor when there is one.
void show_prompt(Session& session) {
    Streams& streams = session.streams;
    if (!streams.input_is_console()) return;
    // What the last command wrote comes before the prompt, also through a pipe.
    streams.console_out().flush_now();
    const std::string display = player_display(session.bench.player, prompt_display_limit);
    if (streams.terminal() != nullptr && streams.terminal()->editing()) {
        streams.terminal()->set_prompt("(" + display + ") ");
        return;
    }
    streams.console_err().print("(%s) ", display.c_str());
    streams.console_err().flush();
}

// Reads the next line of the current input, as it stands: through the line editor when the
// input is the console and there is one, otherwise from the input stream. A byte-order mark
// at the start of the input is dropped; in the UTF-8 setting at the start of every line, as
// files joined into one (cat a.kef b.kef) bring it along in their midst. Where the read waits
// for its writer or for keys, what kef wrote so far is handed on first.
LineStatus read_input_line(Streams& streams, std::string& line) {
    Terminal* terminal = streams.terminal();
    const LinePlace place = streams.input().lines_read == 0 || streams.charset() == Charset::utf8
                                ? LinePlace::first
                                : LinePlace::later;
    if (!streams.input_is_console() || terminal == nullptr || !terminal->editing()) {
        return streams.read_input_line(line, place);
    }
    // The line editor waits for keys.
    streams.flush_for_followers();
    const LineStatus status = terminal->read_line(line);
    if (status == LineStatus::ok && place == LinePlace::first) drop_byte_order_mark(line);
    return status;
}

// Tells the console's error stream where the run stopped: in the line with the number line of
// the input that name names.
void report_error_stop(Streams& streams, const std::string& name, long long line) {
    streams.console_err().print("kef: Abbruch nach einem Fehler in %s, Zeile %lld.\n", name.c_str(),
                                line);
}

}  // namespace

LineRun run_command_line(Session& session, const LineText& line) {
    const LineText command = without_leading_space(line);
    if (command.empty()) {
        // Blank lines of a command file reappear as empty lines in the output.
        if (!session.streams.input_is_console()) session.streams.out().print("\n");
        return {};
    }
    const LookupResult found = lookup_command(command, session.streams.out());
    if (found.command != nullptr && found.command->handler == ends_loop) return {Outcome::ok, true};
    if (found.command == nullptr) {
        Notes notes = session.notes();
        note_failed_lookup(command.text(), notes);
    }
    return {dispatch_command(session, found.command, command.substr(found.word_length)), false};
}

LoopEnd command_loop(Session& session, int stop_serial) {
    Streams& streams = session.streams;
    // Lines are read into the decoded line's text, where most of them stay as read.
    DecodedLine decoded;
    std::string& line = decoded.text;
    std::string spare;
    for (;;) {
        if (ending_signal() != 0) return LoopEnd::signal;
        show_prompt(session);
        // A prompt into a pipe without a reader ends kef before it waits for a line.
        note_broken_pipe(streams.host_files()[1], streams.host_files()[2]);
        if (ending_signal() != 0) return LoopEnd::signal;
        const LineStatus status = read_input_line(streams, line);
        // A signal also ends the read it interrupted: that is no read error.
        if (ending_signal() != 0) return LoopEnd::signal;
        if (status == LineStatus::error) {
            report(Status::failed({}, "Nächste Zeile kann nicht gelesen werden."_cp),
                   streams.out());
            return LoopEnd::read_error;
        }
        if (status == LineStatus::end) {
            if (streams.input().serial == stop_serial || streams.input_depth() == 0) {
                return LoopEnd::stream_ended;
            }
            ein_file(streams, {});
            continue;
        }
        ++streams.input().lines_read;
        // The line's place, before its command can change the input.
        const std::string name =
            session.policy.stop_on_error ? streams.input_name().shown : std::string();
        const long long line_number = streams.input().lines_read;
        decode_line_in_place(streams.charset(), decoded, spare);
        const LineRun run = run_command_line(session, LineText(decoded));
        if (session.stops_after(worse(run.outcome, streams.check_console_output()))) {
            report_error_stop(streams, name, line_number);
            return LoopEnd::error_stop;
        }
        if (run.ende) return LoopEnd::ende;
    }
}

}  // namespace kef
