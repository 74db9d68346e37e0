/*
 * Sets up a run over the console streams, whose output and error stream count errors into one
 * shared counter, and recovers the host's own bytes for a word of the current line. Destruction
 * closes the files still stacked.
 */
#include "shell/session.h"

#include <functional>

#include "shell/redirect.h"

namespace kef {

Session::Session(FileSystem& files_, std::FILE* console_in, std::FILE* console_out_,
                 std::FILE* console_err_)
    : files(files_), console_out(console_out_), console_err(console_err_), output(console_out_) {
    input.file = console_in;
    output_stream.file = console_out_;
    console_err.count_errors_in(&errors);
    output.count_errors_in(&errors);
    console_files = {console_in, console_out_, console_err_};
}

std::string Session::host_spelling_of(std::string_view part) const {
    const std::string_view text = line.text;
    // Orders pointers even into different strings, where a plain <= has no specified result.
    const std::less_equal<const char*> not_after;
    if (!part.empty() && not_after(text.data(), part.data()) &&
        not_after(part.data() + part.size(), text.data() + text.size())) {
        const auto from = static_cast<std::size_t>(part.data() - text.data());
        return std::string(host_part(line, from, part.size()));
    }
    return host_spelling(charset, part);
}

FileName Session::file_name_word(std::string_view rest) const {
    // The word stays a view into rest, since host_spelling_of locates it by address.
    const std::string_view word = first_word(rest);
    return {std::string(word), host_spelling_of(word)};
}

Session::~Session() {
    close_all_streams(*this);
}

}  // namespace kef
