// Stream redirection: `ein`, `aus` and `durch` stack files on the current input and output
// and return to the streams below. Their messages go to the console's error stream.
#pragma once

#include <string>
#include <string_view>

#include "text/file_name.h"

namespace kef {

class Session;

// `ein`: opens the command file that the first word of rest names (completed against the
// input name with ".kef"), or returns to the input below when there is no word. True when it
// opened a command file, which is then the current input. A file that is being read already
// (the console's input included) is not opened again: "%s: Datei wird schon gelesen."; nor is
// one that is being written (the console's output included): "%s: Datei wird schon
// geschrieben.".
bool ein_command(Session& session, std::string_view rest);
// `ein` with the file name word already taken (empty for none).
bool ein_file(Session& session, const FileName& word);
// `aus`: the same for the output, completed against the output name with ".txt". A file that
// is open already (the console's streams included) is not opened for writing.
void aus_command(Session& session, std::string_view rest);
// `durch`: opens the command file and, when that opened, an output file of the same base name
// with ".txt"; or returns both streams to those below. True when it opened the command file.
bool durch_command(Session& session, std::string_view rest);
// `durch` with the file name word already taken (empty for none).
bool durch_file(Session& session, const FileName& word);

// True when host_name (a name as the host spells it) is a file that kef holds open for input
// or output, or that a console stream reads or writes: writing it would empty a command file
// that is being read, or a report that is being written.
bool is_open_file(Session& session, const std::string& host_name);

// Closes every file on the stacks at the end of the run; the console streams stay open.
void close_all_streams(Session& session);

// Reports, once, that the console's standard output could not be written, if so.
void check_console_output(Session& session);

}  // namespace kef
