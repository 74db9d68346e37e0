// The command loop: reads a line, finds its command, runs it, until its stop stream ends.
#pragma once

#include "text/line.h"
#include "text/outcome.h"

namespace kef {

struct Session;

enum class LoopEnd {
    stream_ended,  // the stop stream, or the last stream of all, reached its end
    ende,          // the command `ende`
    read_error,    // the input could not be read: the program ends with status 1
    error_stop,    // a command reported an error under -e: the program ends with status 2
    signal,        // a signal asks kef to end (console/signals.h)
};

// Runs commands from the current input until the stream with the serial number stop_serial
// ends while it is the current input, or `ende`, or a signal that ends kef has arrived (checked
// before each command and after each read). A command file that ends returns the input to the
// stream below; when none lies below, the loop ends too. Under -e, the first line whose command
// reports an error ends the loop, and the console's error stream is told where.
LoopEnd command_loop(Session& session, int stop_serial);

// What one line came to: its command's outcome, and whether it was `ende`.
struct LineRun {
    Outcome outcome = Outcome::ok;
    bool ende = false;
};

// Runs one line of input (with its line end) as a command.
LineRun run_command_line(Session& session, const LineText& line);

}  // namespace kef
