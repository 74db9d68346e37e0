#include "text/output.h"

#include <cstdarg>
#include <string>

namespace kef {

void Output::print(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    print_list(format, args);
    va_end(args);
}

void Output::error(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    print_list(format, args);
    va_end(args);
    if (errors_ != nullptr) ++errors_->messages;
}

void Output::print_list(const char* format, std::va_list args) {
    // Most pieces fit a small buffer; a longer one is formatted again into a string.
    char small[256];
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof small) {
        write(std::string_view(small, static_cast<std::size_t>(length)));
    } else if (length > 0) {
        std::string text(static_cast<std::size_t>(length), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, again);
        write(text);
    }
    va_end(again);
}

void Output::write(std::string_view text) {
    if (file_ != nullptr && !text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
}

void Output::flush() {
    if (file_ != nullptr) std::fflush(file_);
}

}  // namespace kef
