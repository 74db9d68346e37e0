// Stream redirection: `ein`, `aus` and `durch` stack files on the current input and output
// and return to the streams below. Their messages go to the console's error stream.
#pragma once

#include <string_view>

namespace kef {

class Session;

// `ein`: opens the command file that the first word of rest names (completed against the
// input name with ".kef"), or returns to the input below when there is no word. True when it
// opened a command file, which is then the current input.
bool ein_command(Session& session, std::string_view rest);
// `aus`: the same for the output, completed against the output name with ".txt".
void aus_command(Session& session, std::string_view rest);
// `durch`: opens the command file and, when that opened, an output file of the same base name
// with ".txt"; or returns both streams to those below. True when it opened the command file.
bool durch_command(Session& session, std::string_view rest);

// Closes every file on the stacks at the end of the run; the console streams stay open.
void close_all_streams(Session& session);

// Reports, once, that the console's standard output could not be written, if so.
void check_console_output(Session& session);

}  // namespace kef
