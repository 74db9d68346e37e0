#include "text/cursor.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

#include "text/ascii.h"

namespace kef {

void Cursor::skip(std::string_view set) {
    while (!at_end() && set.find(text_[pos_]) != std::string_view::npos)
        ++pos_;
}

bool Cursor::take(char c) {
    if (at_end() || text_[pos_] != c) return false;
    ++pos_;
    return true;
}

std::string_view Cursor::take_set(std::string_view set, std::size_t width) {
    const std::size_t start = pos_;
    while (!at_end() && pos_ - start < width && set.find(text_[pos_]) != std::string_view::npos) {
        ++pos_;
    }
    return text_.substr(start, pos_ - start);
}

std::optional<ScannedInteger> Cursor::read_integer() {
    Cursor probe = *this;
    probe.skip_space();
    bool negative = false;
    if (probe.peek() == '+' || probe.peek() == '-') {
        negative = probe.peek() == '-';
        probe.advance();
    }
    if (!is_ascii_digit(probe.peek())) return std::nullopt;
    constexpr uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    const std::size_t first_digit = probe.pos();
    uint64_t magnitude = 0;
    while (is_ascii_digit(probe.peek())) {
        const auto digit = static_cast<uint64_t>(probe.peek() - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
        probe.advance();
    }
    const std::string digits(text_.substr(first_digit, probe.pos() - first_digit));
    const double typed = std::strtod(digits.c_str(), nullptr);  // correctly rounded
    *this = probe;
    const auto value = static_cast<int64_t>(magnitude);
    // "-0" is the number 0: a message shows it as 0, not as a negative zero.
    if (!negative || magnitude == 0) return ScannedInteger{value, typed};
    return ScannedInteger{-value, -typed};
}

std::optional<float> Cursor::read_float() {
    Cursor probe = *this;
    probe.skip_space();
    // strtof needs a terminated text. A number ("1.5e3", "0x1p4", "inf", "nan(1)") is made of
    // these characters only, so copying their run keeps many reads from one long line linear.
    static constexpr std::string_view number_characters =
        "0123456789+-.()_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    Cursor run = probe;
    const std::string copy(run.take_set(number_characters));
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (end == copy.c_str()) return std::nullopt;
    probe.advance(static_cast<std::size_t>(end - copy.c_str()));
    *this = probe;
    return value;
}

}  // namespace kef
