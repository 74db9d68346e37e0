// Formatted output to one stream: the console or an output file. All of kef's output goes
// through an Output, so every text leaves the program by one path. An Output only writes: what
// a command's work came to is the Outcome it hands back (text/outcome.h).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace kef {

// Appends the text formatted as printf does to out: the one formatting of kef's texts, for
// the streams as for texts built in memory.
[[gnu::format(printf, 2, 3)]] void append_format(std::string& out, const char* format, ...);
[[gnu::format(printf, 2, 0)]] void append_vformat(std::string& out, const char* format,
                                                  std::va_list args);

// Who may read a stream while kef writes it, which decides how often it is flushed.
enum class Reader {
    // Someone may wait for each line: a terminal, a pipe, a FIFO, a socket, a device.
    waiting,
    // A regular file: its bytes need only reach it in their order with the error stream's,
    // and soon enough for one who follows the file as it grows.
    following,
};

// How long the bytes written to a regular file may wait in its buffer, at most, where kef
// would flush for a waiting reader or goes on with a long piece of work, in milliseconds.
inline constexpr long long following_delay_ms = 100;

// A clock of milliseconds, which tells when bytes for a following reader waited long enough.
using MillisecondClock = long long (*)();
// The clock of every Output unless one is given: monotonic and cheap to read, its ticks of a
// few milliseconds fine enough for a delay of a tenth of a second.
long long coarse_clock_ms();

class Output {
  public:
    explicit Output(std::FILE* file = nullptr, Reader reader = Reader::waiting,
                    MillisecondClock clock = coarse_clock_ms)
        : file_(file), reader_(reader), clock_(clock) {}

    std::FILE* file() const { return file_; }
    Reader reader() const { return reader_; }
    void set_file(std::FILE* file, Reader reader = Reader::waiting) {
        file_ = file;
        reader_ = reader;
    }
    // Each write is preceded by flushing first when first writes to a regular file, which may
    // be the file this one writes to (kef > f 2>&1): what the console's output said before a
    // message on the error stream then stands before it in the file. For a waiting reader
    // first is flushed where it always was.
    void flush_before_writing(Output* first) { first_ = first; }

    // Writes the text formatted as printf does.
    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);
    // Writes the bytes of text unchanged.
    void write(std::string_view text);
    // Hands what is written on to whoever reads the stream: at once for a waiting reader; to
    // a regular file when it waited following_delay_ms since the last time.
    void flush();
    // Hands what is written on at once, to whichever reader.
    void flush_now();
    // Where a long piece of work goes on (a row of the squad, a Stand) after this output was
    // written: hands a regular file what waits in its buffer when following_delay_ms passed
    // since the last time, as flush does, so one who follows the file sees it while the work
    // goes on. A waiting reader is left to the points where kef flushes for it. Costs a look
    // at the buffer while nothing waits in it.
    void keep_up();
    // True when bytes written wait in the stream's buffer.
    bool pending() const;

  private:
    [[gnu::format(printf, 2, 0)]] void print_list(const char* format, std::va_list args);
    void flush_first();
    bool waited_delay();

    std::FILE* file_;
    Reader reader_;
    MillisecondClock clock_;
    Output* first_ = nullptr;
    long long flushed_ms_ = 0;  // when the stream was flushed last, for a following reader
};

// What write writes to an Output, as text: to measure lines before printing them, or to keep
// a report's text. Empty when no memory stream can be had.
std::string written_by(const std::function<void(Output&)>& write);

}  // namespace kef
