// The run's streams: the current input and output with the stacks of those below them, the
// console's streams and files, the character setting and the terminal. `ein`, `aus` and
// `durch` (redirect.h) push files on the stacks; the end of a command file pops its stream.
//
// A file is open at most once: the Streams tell whether a name is a file that kef reads or
// writes (the console's files included), so no command replaces or re-reads one. Output that
// could not be written is reported where it is found and gives the outcome lost, from which the
// program's exit status follows.
#pragma once

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/charset.h"
#include "io/file_name.h"
#include "io/files.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

class Terminal;

// The name of the console streams.
inline constexpr const char* console_name = "Standard";

// One current stream: the file, the name it was opened by (in both spellings), and a serial
// number that tells streams apart even when a file handle is reused (0 is the console).
struct Stream {
    std::FILE* file = nullptr;
    FileName name = {console_name, console_name};
    int serial = 0;
    long long lines_read = 0;         // of an input: the number of the line read last, from 1
    Reader reader = Reader::waiting;  // of an output: who may read it as kef writes
    // Of an input: whether a read may wait for its writer (it is no regular file).
    bool reads_wait = true;
};

// The console as main (over the terminal) or a test (over memory files) sets it up.
struct Console {
    std::FILE* in = nullptr;   // lines as they stand
    std::FILE* out = nullptr;  // CP437 text out
    std::FILE* err = nullptr;
    // The console's streams as the host opened them, below any conversion: a file that one of
    // them is open on counts as open.
    std::array<std::FILE*, 3> host_files = {};
    Charset charset = Charset::cp437;
    // The terminal that kef runs at, whose line editor reads console lines; none in tests.
    Terminal* terminal = nullptr;
};

enum class Direction { input, output };

// The line reader tells the Streams before it reads on from the current input
// (read_input_line).
class Streams : public BeforeReadingOn {
  public:
    Streams(FileSystem& files, const Console& console);
    // Closes every file that is still open; the console streams stay open.
    ~Streams();
    Streams(const Streams&) = delete;
    Streams& operator=(const Streams&) = delete;

    FileSystem& files() { return files_; }
    Charset charset() const { return console_.charset; }
    Terminal* terminal() const { return console_.terminal; }
    // The console's streams as the host opened them.
    const std::array<std::FILE*, 3>& host_files() const { return console_.host_files; }

    Output& out() { return output_; }  // the current output
    Output& console_out() { return console_out_; }
    Output& console_err() { return console_err_; }

    Stream& input() { return input_; }
    bool input_is_console() const { return input_.serial == 0; }
    // The number of inputs below the current one.
    std::size_t input_depth() const { return input_stack_.size(); }
    const FileName& input_name() const { return input_.name; }
    const FileName& output_name() const { return output_stream_.name; }

    // True when host_name (a name as the host spells it) is a file that kef holds open for
    // input (is_being_read) or output (is_being_written), the console's streams included.
    bool is_open_file(const std::string& host_name);
    bool is_being_read(const std::string& host_name);
    bool is_being_written(const std::string& host_name);

    // Makes file, opened by name, the current stream of direction, keeping the previous one on
    // its stack.
    void push(Direction direction, std::FILE* file, const FileName& name);
    // True when a stream lies below the current one of direction.
    bool can_pop(Direction direction) const;
    // Closes the current file of direction and makes the stream below current again. An output
    // file whose writes or close failed is reported ("Datei kann nicht geschrieben werden.")
    // and gives lost, so that a lost report never passes for success.
    Outcome pop(Direction direction);
    // Closes every file on the stacks, and writes out the console.
    Outcome close_all();

    // Hands what waits in the buffers of the current output and the console's on at once:
    // before kef may wait long, for a line or for a file to open, one who follows a file as it
    // grows sees everything written so far. An output that another one covers was handed on
    // when it was covered.
    void flush_for_followers();
    // Reads the next line of the current input as read_line does. Where the read would wait
    // for the input's writer (it is no regular file and has no byte ready) while written bytes
    // wait in a buffer, flush_for_followers first.
    LineStatus read_input_line(std::string& line, LinePlace place);
    // Reports, once, that the console's standard output could not be written, if so; lost
    // when it reports it.
    Outcome check_console_output();

    // What read_input_line does before the line reader reads on from input, the current input.
    void before_reading_on(std::FILE* input) override;

  private:
    Stream current(Direction direction) const;
    void make_current(Direction direction, Stream stream);
    std::vector<Stream>& stack(Direction direction);
    bool is_console_file(const std::string& host_name, std::initializer_list<int> consoles);
    bool any_stream_names(const Stream& current, const std::vector<Stream>& stack,
                          const std::string& host_name);

    FileSystem& files_;
    Console console_;
    Output console_out_;
    Output console_err_;
    Stream input_;
    std::vector<Stream> input_stack_;
    Stream output_stream_;
    std::vector<Stream> output_stack_;
    Output output_;  // writes to output_stream_
    int next_serial_ = 1;
    bool console_failure_reported_ = false;
    // Which of the console's streams are open on a regular file, asked once: only such a
    // stream can be a file by a name.
    std::array<bool, 3> console_regular_{};
};

}  // namespace kef
