#include "shell/redirect.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "console/signals.h"
#include "shell/session.h"
#include "text/cp437.h"
#include "text/file_name.h"

namespace kef {
namespace {

enum class Direction { input, output };

Stream& current(Session& session, Direction direction) {
    return direction == Direction::input ? session.input : session.output_stream;
}

std::vector<Stream>& stack(Session& session, Direction direction) {
    return direction == Direction::input ? session.input_stack : session.output_stack;
}

void make_current(Session& session, Direction direction, Stream stream) {
    current(session, direction) = std::move(stream);
    if (direction == Direction::output) session.output.set_file(session.output_stream.file);
}

// True when name is the file that a stream of the console is open on (when it is a file):
// standard input read from a file, output or error stream written to one.
bool is_console_file(Session& session, const std::string& host_name,
                     std::initializer_list<int> consoles) {
    return std::any_of(consoles.begin(), consoles.end(), [&](int console) {
        return session.files.same_file(session.console_files[console], host_name);
    });
}

// True when name is a file that is open as an input, the console's included. Reading it once
// more could never end: a command file that includes itself has no condition to stop.
// True when one of the streams is a file (not the console) by the name host_name.
bool any_stream_names(Session& session, const Stream& current, const std::vector<Stream>& stack,
                      const std::string& host_name) {
    const auto names = [&](const Stream& stream) {
        return stream.serial != 0 && session.files.same_file(stream.host_name, host_name);
    };
    return names(current) || std::any_of(stack.begin(), stack.end(), names);
}

bool is_being_read(Session& session, const std::string& host_name) {
    return any_stream_names(session, session.input, session.input_stack, host_name) ||
           is_console_file(session, host_name, {0});
}

// True when name is a file that is open for output, the console's output and error stream
// included. Reading it as commands could never end either: what its lines write can land
// behind them, to be read again.
bool is_being_written(Session& session, const std::string& host_name) {
    return any_stream_names(session, session.output_stream, session.output_stack, host_name) ||
           is_console_file(session, host_name, {1, 2});
}

// Opens name and makes it the current stream, keeping the previous one on the stack. A file
// that is open already is not opened for writing again; one that is open already is not read
// as commands either.
bool open_and_push(Session& session, Direction direction, const FileName& name,
                   const char* success_message) {
    if (direction == Direction::input) {
        const char* refusal = is_being_read(session, name.host) ? "Datei wird schon gelesen."
                              : is_being_written(session, name.host)
                                  ? "Datei wird schon geschrieben."
                                  : nullptr;
        if (refusal != nullptr) {
            session.console_err.error("%s: %s\n", name.shown.c_str(), refusal);
            return false;
        }
    }
    std::FILE* file = nullptr;
    if (direction == Direction::input) {
        file = session.files.open_read(name.host);
    } else if (!is_open_file(session, name.host)) {
        file = session.files.open_write(name.host);
    }
    if (file == nullptr) {
        session.console_err.error("%s: %s\n", name.shown.c_str(),
                                  "Datei kann nicht geöffnet werden."_cp);
        return false;
    }
    stack(session, direction).push_back(current(session, direction));
    make_current(session, direction, Stream{file, name.shown, name.host, session.next_serial++});
    session.console_err.print("%s: %s\n", name.shown.c_str(), success_message);
    return true;
}

// Closes the current file and makes the stream below current again. An output file whose
// writes or close failed is reported, so that a lost report never passes for success.
void close_current(Session& session, Direction direction) {
    const Stream& stream = current(session, direction);
    const bool write_failed = direction == Direction::output && std::ferror(stream.file);
    const int closed = session.files.close(stream.file);
    if (direction == Direction::output && (write_failed || closed != 0)) {
        session.console_err.error("%s: Datei kann nicht geschrieben werden.\n",
                                  stream.name.c_str());
        session.write_failed = true;
    }
    std::vector<Stream>& below = stack(session, direction);
    make_current(session, direction, std::move(below.back()));
    below.pop_back();
}

// Returns to the stream below with its message; nothing when there is none below.
void pop_and_close(Session& session, Direction direction, const char* message) {
    if (stack(session, direction).empty()) return;
    close_current(session, direction);
    session.console_err.print("%s: %s\n", current(session, direction).name.c_str(), message);
}

bool open_input(Session& session, const FileName& name) {
    return open_and_push(session, Direction::input, name, "Datei wurde zur Eingabe geöffnet."_cp);
}

bool open_output(Session& session, const FileName& name) {
    return open_and_push(session, Direction::output, name, "Datei wurde zur Ausgabe geöffnet."_cp);
}

void return_input(Session& session) {
    pop_and_close(session, Direction::input, "ist wieder Eingabe-Datei");
}

void return_output(Session& session) {
    pop_and_close(session, Direction::output, "ist wieder Ausgabe-Datei");
}

}  // namespace

bool ein_command(Session& session, std::string_view rest) {
    return ein_file(session, session.file_name_word(rest));
}

bool ein_file(Session& session, const FileName& word) {
    if (word.shown.empty()) {
        return_input(session);
        return false;
    }
    return open_input(session, complete_file_name(word, session.input_name(), ".kef"));
}

void aus_command(Session& session, std::string_view rest) {
    const FileName word = session.file_name_word(rest);
    if (word.shown.empty()) {
        return_output(session);
        return;
    }
    open_output(session, complete_file_name(word, session.output_name(), ".txt"));
}

bool durch_command(Session& session, std::string_view rest) {
    return durch_file(session, session.file_name_word(rest));
}

bool durch_file(Session& session, const FileName& word) {
    if (word.shown.empty()) {
        return_input(session);
        return_output(session);
        return false;
    }
    const FileName reference = session.input_name();  // the input name before this command
    if (!open_input(session, complete_file_name(word, reference, ".kef"))) return false;
    // The output file is the command file's directory and base name with ".txt".
    open_output(session, with_extension(complete_file_name(word, reference, ".txt"), ".txt"));
    return true;
}

bool is_open_file(Session& session, const std::string& host_name) {
    return is_being_read(session, host_name) || is_being_written(session, host_name);
}

void close_all_streams(Session& session) {
    while (!session.output_stack.empty())
        close_current(session, Direction::output);
    while (!session.input_stack.empty())
        close_current(session, Direction::input);
    session.console_out.flush();
    check_console_output(session);
}

void check_console_output(Session& session) {
    // A console stream into a pipe without a reader ends kef as SIGPIPE does.
    note_broken_pipe(session.console_files[1], session.console_files[2]);
    if (session.console_failure_reported || !std::ferror(session.console_out.file())) return;
    session.console_err.error("Standard: Ausgabe kann nicht geschrieben werden.\n");
    session.console_failure_reported = true;
    session.write_failed = true;
}

}  // namespace kef
