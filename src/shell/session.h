// The Session: all state that lives for one run of kef. The streams with their stacks and
// names, the current player, the parameters, the trade value table, the value memory, the
// squad list and the automatic-name counters. main builds one over the console and the real
// file system; tests build one over memory streams and an in-memory file system.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/charset.h"
#include "params/parameters.h"
#include "player/entry.h"
#include "player/record.h"
#include "squad/clock.h"
#include "squad/squad_file.h"
#include "squad/squad_list.h"
#include "table/trade_table.h"
#include "text/file_name.h"
#include "text/files.h"
#include "text/output.h"
#include "value_memory/memory.h"

namespace kef {

// The name of the console streams.
inline constexpr const char* console_name = "Standard";

class Terminal;

// One current stream: the file, the name it was opened by (as kef shows it and as the host
// spells it), and a serial number that tells streams apart even when a file handle is reused
// (0 is the console).
struct Stream {
    std::FILE* file = nullptr;
    std::string name = console_name;
    std::string host_name = console_name;
    int serial = 0;
    long long lines_read = 0;  // of an input: the number of the line read last, from 1
};

class Session {
  public:
    Session(FileSystem& files, std::FILE* console_in, std::FILE* console_out,
            std::FILE* console_err);
    // Closes every file that is still open; the console streams stay open.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    FileSystem& files;
    // The console's character set: in the UTF-8 setting each line read is decoded into CP437,
    // and file names reach the host in UTF-8.
    Charset charset = Charset::cp437;
    // The console's streams as the host opened them (input, output, error stream), below any
    // conversion: a file that one of them is open on counts as open.
    std::array<std::FILE*, 3> console_files;
    // The line being run, as read and as the host spells it.
    DecodedLine line;
    // Every error message that a command writes, to the output stream or to the console's
    // error stream, is counted here.
    ErrorCount errors;
    // Option -e: the first command that reports an error ends the program with status 2.
    bool stop_on_error = false;
    Output console_out;  // the console's standard output
    Output console_err;  // the console's error stream

    Stream input;                     // the current input
    std::vector<Stream> input_stack;  // the inputs below it
    Stream output_stream;             // the current output
    std::vector<Stream> output_stack;
    Output output;  // writes to output_stream
    int next_serial = 1;
    // A write failed: to an output file (reported when it was closed) or to the console's
    // standard output (reported once). The program then ends with status 1.
    bool write_failed = false;
    bool console_failure_reported = false;

    bool input_is_console() const { return input.serial == 0; }
    // How the host spells part. When part is a piece of the line being run (of a command's
    // text), it is taken from the line as it was read, so that a file name reaches the host as
    // it was typed; any other text is spelled as the setting spells a CP437 text.
    std::string host_spelling_of(std::string_view part) const;
    // The file name that the first word of rest (a command's text) names, in both spellings.
    FileName file_name_word(std::string_view rest) const;
    FileName input_name() const { return {input.name, input.host_name}; }
    FileName output_name() const { return {output_stream.name, output_stream.host_name}; }
    // True under -e when an error message was written since the count stood at errors_before.
    bool stops_after(unsigned long long errors_before) const {
        return stop_on_error && errors.messages != errors_before;
    }
    // The terminal that kef runs at, when main set one: the line editor reads console lines
    // through it. None in tests, where the console is plain.
    Terminal* terminal = nullptr;

    PlayerRecord player;
    Parameters params;
    TradeValueTable table = builtin_trade_value_table;
    ValueMemory memory;
    SquadList squad;  // the last valuation of every player valued in the run
    // Where the squad's databases live (main: the host's files, which SQLite opens itself)
    // and the clock that dates their snapshots.
    DatabaseMedium database_medium = DatabaseMedium::file_images;
    Clock clock = system_time_text;
    AutoNameCounters auto_names;
    // The current player's name as it was typed last, for the squad's files.
    TypedName typed_name;
};

}  // namespace kef
