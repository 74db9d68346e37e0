/*
 * Trims the unread rest of a command's line and writes or merely counts the notes about it.
 */
#include "text/notes.h"

#include <cstdarg>
#include <string>

namespace kef {

std::string_view unread_words(std::string_view text) {
    constexpr std::string_view space = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

void Notes::note(const char* format, ...) {
    // Stands before the test for an output, so that a counting Notes without one still records the
    // note.
    made_ = made_ || counting_;
    if (out_ == nullptr) return;
    made_ = true;
    std::string text = "Hinweis: ";
    std::va_list args;
    va_start(args, format);
    append_vformat(text, format, args);
    va_end(args);
    text += '\n';
    out_->write(text);
    out_->flush();
    given_ = true;
}

}  // namespace kef
