// Stream redirection: `ein`, `aus` and `durch` stack files on the current input and output
// and return to the streams below. Their messages go to the console's error stream.
#pragma once

#include "io/file_name.h"
#include "streams/streams.h"
#include "text/line.h"
#include "text/outcome.h"

namespace kef {

// What `ein` and `durch` came to: the outcome, and whether a command file was opened (it is
// then the current input).
struct Redirected {
    Outcome outcome = Outcome::ok;
    bool opened = false;
};

// `ein`: opens the command file that the first word of rest names (completed against the
// input name with ".kef"), or returns to the input below when there is no word. A file that
// is being read already (the console's input included) is not opened again: "%s: Datei wird
// schon gelesen."; nor is one that is being written (the console's output included): "%s:
// Datei wird schon geschrieben.".
Redirected ein_command(Streams& streams, const LineText& rest);
// `ein` with the file name word already taken (empty for none).
Redirected ein_file(Streams& streams, const FileName& word);
// `aus`: the same for the output, completed against the output name with ".txt". A file that
// is open already (the console's streams included) is not opened for writing.
Outcome aus_command(Streams& streams, const LineText& rest);
// `durch`: opens the command file and, when that opened, an output file of the same base name
// with ".txt"; or returns both streams to those below.
Redirected durch_command(Streams& streams, const LineText& rest);
// `durch` with the file name word already taken (empty for none).
Redirected durch_file(Streams& streams, const FileName& word);

}  // namespace kef
