#include "streams/streams.h"

#include <poll.h>

#include <algorithm>

#include "console/signals.h"

namespace kef {

namespace {

Reader reader_of(bool regular_file) {
    return regular_file ? Reader::following : Reader::waiting;
}

}  // namespace

Streams::Streams(FileSystem& files, const Console& console)
    : files_(files),
      console_(console),
      console_out_(console.out),
      console_err_(console.err),
      output_(console.out) {
    // Messages on the error stream come after what the output said before them.
    console_err_.flush_before_writing(&console_out_);
    std::transform(console.host_files.begin(), console.host_files.end(), console_regular_.begin(),
                   is_regular_stream);
    input_.file = console.in;
    input_.reads_wait = !console_regular_[0];
    output_stream_.file = console.out;
    output_stream_.reader = reader_of(console_regular_[1]);
    console_out_.set_file(console.out, output_stream_.reader);
    output_.set_file(console.out, output_stream_.reader);
}

Streams::~Streams() {
    close_all();
}

Stream Streams::current(Direction direction) const {
    return direction == Direction::input ? input_ : output_stream_;
}

std::vector<Stream>& Streams::stack(Direction direction) {
    return direction == Direction::input ? input_stack_ : output_stack_;
}

void Streams::make_current(Direction direction, Stream stream) {
    if (direction == Direction::input) {
        input_ = std::move(stream);
    } else {
        output_stream_ = std::move(stream);
        output_.set_file(output_stream_.file, output_stream_.reader);
    }
}

// True when name is the file that a stream of the console is open on (when it is a file):
// standard input read from a file, output or error stream written to one.
bool Streams::is_console_file(const std::string& host_name, std::initializer_list<int> consoles) {
    return std::any_of(consoles.begin(), consoles.end(), [&](int console) {
        const auto index = static_cast<std::size_t>(console);
        return console_regular_[index] && files_.same_file(console_.host_files[index], host_name);
    });
}

// True when one of the streams is a file (not the console) by the name host_name.
bool Streams::any_stream_names(const Stream& current, const std::vector<Stream>& stack,
                               const std::string& host_name) {
    const auto names = [&](const Stream& stream) {
        return stream.serial != 0 && files_.same_file(stream.name.host, host_name);
    };
    return names(current) || std::any_of(stack.begin(), stack.end(), names);
}

// Reading a file that is open as an input once more could never end: a command file that
// includes itself has no condition to stop.
bool Streams::is_being_read(const std::string& host_name) {
    return any_stream_names(input_, input_stack_, host_name) || is_console_file(host_name, {0});
}

// Reading a file that is open for output as commands could never end either: what its lines
// write can land behind them, to be read again.
bool Streams::is_being_written(const std::string& host_name) {
    return any_stream_names(output_stream_, output_stack_, host_name) ||
           is_console_file(host_name, {1, 2});
}

bool Streams::is_open_file(const std::string& host_name) {
    return is_being_read(host_name) || is_being_written(host_name);
}

void Streams::push(Direction direction, std::FILE* file, const FileName& name) {
    Stream pushed;
    pushed.file = file;
    pushed.name = name;
    pushed.serial = next_serial_++;
    if (direction == Direction::output) {
        // The output below is not written until this one is closed: what it holds goes now.
        output_.flush_now();
        pushed.reader = reader_of(files_.is_regular_file(file));
    } else {
        pushed.reads_wait = !files_.is_regular_file(file);
    }
    stack(direction).push_back(current(direction));
    make_current(direction, std::move(pushed));
}

bool Streams::can_pop(Direction direction) const {
    return !(direction == Direction::input ? input_stack_ : output_stack_).empty();
}

Outcome Streams::pop(Direction direction) {
    const Stream closing = current(direction);
    const bool failed_before = direction == Direction::output && std::ferror(closing.file);
    const int closed = files_.close(closing.file);
    std::vector<Stream>& below = stack(direction);
    make_current(direction, std::move(below.back()));
    below.pop_back();
    if (direction == Direction::output && (failed_before || closed != 0)) {
        return report(Status::output_lost(closing.name.shown), console_err_);
    }
    return Outcome::ok;
}

Outcome Streams::close_all() {
    Outcome outcome = Outcome::ok;
    while (!output_stack_.empty())
        outcome = worse(outcome, pop(Direction::output));
    while (!input_stack_.empty())
        outcome = worse(outcome, pop(Direction::input));
    console_out_.flush_now();
    return worse(outcome, check_console_output());
}

void Streams::flush_for_followers() {
    if (console_out_.pending()) console_out_.flush_now();
    if (output_.pending()) output_.flush_now();
}

LineStatus Streams::read_input_line(std::string& line, LinePlace place) {
    return read_line(input_.file, line, place, *this);
}

void Streams::before_reading_on(std::FILE* input) {
    if (!input_.reads_wait || !(console_out_.pending() || output_.pending())) return;
    // A stream without a descriptor is in memory: its reads never wait.
    const int descriptor = fileno(input);
    if (descriptor < 0) return;
    pollfd ready{descriptor, POLLIN, 0};
    if (poll(&ready, 1, 0) == 1) return;
    flush_for_followers();
}

Outcome Streams::check_console_output() {
    // A console stream into a pipe without a reader ends kef as SIGPIPE does.
    note_broken_pipe(console_.host_files[1], console_.host_files[2]);
    if (console_failure_reported_ || !ferror_unlocked(console_out_.file())) return Outcome::ok;
    console_failure_reported_ = true;
    return report(Status::output_lost(console_name, "Ausgabe kann nicht geschrieben werden."),
                  console_err_);
}

}  // namespace kef
