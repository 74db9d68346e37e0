#include "text/cursor.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "text/ascii.h"

namespace kef {

namespace {

// True when c is one of the characters of set: the sets are a few characters long, which a loop
// compares faster than a search through the C library.
bool in_set(std::string_view set, char c) {
    for (const char member : set) {
        if (member == c) return true;
    }
    return false;
}

}  // namespace

void Cursor::skip(std::string_view set) {
    while (!at_end() && in_set(set, text_[pos_]))
        ++pos_;
}

bool Cursor::take(char c) {
    if (at_end() || text_[pos_] != c) return false;
    ++pos_;
    return true;
}

std::string_view Cursor::take_set(std::string_view set, std::size_t width) {
    const std::size_t start = pos_;
    while (!at_end() && pos_ - start < width && in_set(set, text_[pos_])) {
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
    // The number as typed, correctly rounded: exact as the integer itself up to 2^53, where
    // every integer is a double; beyond, as the C library rounds the digits.
    constexpr uint64_t exact_limit = uint64_t{1} << 53;
    double typed = static_cast<double>(magnitude);
    if (magnitude > exact_limit) {
        const std::string digits(text_.substr(first_digit, probe.pos() - first_digit));
        typed = std::strtod(digits.c_str(), nullptr);
    }
    *this = probe;
    const auto value = static_cast<int64_t>(magnitude);
    // "-0" is the number 0: a message shows it as 0, not as a negative zero.
    if (!negative || magnitude == 0) return ScannedInteger{value, typed};
    return ScannedInteger{-value, -typed};
}

std::optional<float> Cursor::read_float() {
    Cursor probe = *this;
    probe.skip_space();
    // The C library's own "%g" scan, on a terminated copy. "%g" consumes nothing but digits,
    // sign, point, the exponent letters, the hexadecimal letters and the letters of "inf",
    // "infinity" and "nan", and reads the same at any other character as at the end of the
    // text; so a copy of the run of these characters reads as the whole text would, and many
    // reads from one long line stay linear. The run is cut where "%n" could no longer count it.
    static constexpr std::string_view number_characters = "0123456789+-.abcdefinptxyABCDEFINPTXY";
    Cursor run = probe;
    std::string copy(
        run.take_set(number_characters, static_cast<std::size_t>(std::numeric_limits<int>::max())));
    // The scan only measures the number ("%*g" stores nothing, so a number beyond float's
    // range is no undefined conversion); strtof then converts the text it took.
    int consumed = 0;
    std::sscanf(copy.c_str(), "%*g%n", &consumed);
    if (consumed <= 0) return std::nullopt;
    copy.resize(static_cast<std::size_t>(consumed));
    const float value = std::strtof(copy.c_str(), nullptr);
    probe.advance(static_cast<std::size_t>(consumed));
    *this = probe;
    return value;
}

}  // namespace kef
