#include "streams/redirect.h"

#include "io/file_name.h"
#include "io/status.h"
#include "text/cp437.h"

namespace kef {
namespace {

// Opens name and makes it the current stream, keeping the previous one on the stack. A file
// that is open already is not opened for writing again; one that is open already is not read
// as commands either.
Outcome open_and_push(Streams& streams, Direction direction, const FileName& name,
                      const char* success_message) {
    if (direction == Direction::input) {
        const char* refusal = streams.is_being_read(name.host) ? "Datei wird schon gelesen."
                              : streams.is_being_written(name.host)
                                  ? "Datei wird schon geschrieben."
                                  : nullptr;
        if (refusal != nullptr) {
            return report(Status::refused(name.shown, refusal), streams.console_err());
        }
    }
    // Opening a FIFO waits for the other end.
    streams.flush_for_followers();
    const OpenedFile opened =
        direction == Direction::input     ? open_for_reading(streams.files(), name)
        : streams.is_open_file(name.host) ? OpenedFile{nullptr, Status::cannot_open(name.shown)}
                                          : open_for_writing(streams.files(), name);
    if (!opened.status.ok()) return report(opened.status, streams.console_err());
    streams.push(direction, opened.file, name);
    print_about(streams.console_err(), name.shown, success_message);
    return Outcome::ok;
}

// Returns to the stream below with its message; nothing when there is none below.
Outcome pop_and_close(Streams& streams, Direction direction, const char* message) {
    if (!streams.can_pop(direction)) return Outcome::ok;
    const Outcome outcome = streams.pop(direction);
    const FileName& name =
        direction == Direction::input ? streams.input_name() : streams.output_name();
    print_about(streams.console_err(), name.shown, message);
    return outcome;
}

Outcome open_input(Streams& streams, const FileName& name) {
    return open_and_push(streams, Direction::input, name, "Datei wurde zur Eingabe geöffnet."_cp);
}

Outcome open_output(Streams& streams, const FileName& name) {
    return open_and_push(streams, Direction::output, name, "Datei wurde zur Ausgabe geöffnet."_cp);
}

Outcome return_input(Streams& streams) {
    return pop_and_close(streams, Direction::input, "ist wieder Eingabe-Datei");
}

Outcome return_output(Streams& streams) {
    return pop_and_close(streams, Direction::output, "ist wieder Ausgabe-Datei");
}

}  // namespace

Redirected ein_command(Streams& streams, const LineText& rest) {
    return ein_file(streams, file_name_of(first_word(rest)));
}

Redirected ein_file(Streams& streams, const FileName& word) {
    if (word.shown.empty()) return {return_input(streams), false};
    const Outcome outcome =
        open_input(streams, complete_file_name(word, streams.input_name(), ".kef"));
    return {outcome, outcome == Outcome::ok};
}

Outcome aus_command(Streams& streams, const LineText& rest) {
    const FileName word = file_name_of(first_word(rest));
    if (word.shown.empty()) return return_output(streams);
    return open_output(streams, complete_file_name(word, streams.output_name(), ".txt"));
}

Redirected durch_command(Streams& streams, const LineText& rest) {
    return durch_file(streams, file_name_of(first_word(rest)));
}

Redirected durch_file(Streams& streams, const FileName& word) {
    if (word.shown.empty()) {
        const Outcome input = return_input(streams);
        return {worse(input, return_output(streams)), false};
    }
    const FileName reference = streams.input_name();  // the input name before this command
    const Outcome input = open_input(streams, complete_file_name(word, reference, ".kef"));
    if (input != Outcome::ok) return {input, false};
    // The output file is the command file's directory and base name with ".txt".
    const Outcome output =
        open_output(streams, with_extension(complete_file_name(word, reference, ".txt"), ".txt"));
    return {output, true};
}

}  // namespace kef
