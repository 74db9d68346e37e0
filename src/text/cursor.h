// The scanning cursor: reads words and numbers from a text the way the program's scan
// formats describe them ("%d", "%ld", "%g", "%n", scan sets with a width), without the
// undefined overflow of sscanf's integer conversions. A failed read leaves the cursor where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kef {

// A whole number as read: its value, exact within 64 bits and saturated beyond, and the
// number as typed in floating point (also beyond 64 bits), for messages that show it.
struct ScannedInteger {
    int64_t value;
    double typed;

    operator int64_t() const { return value; }
};

// The white space that "%d" and a blank in a scan format skip.
inline constexpr std::string_view scan_space = " \t\n\v\f\r";

class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    std::size_t pos() const { return pos_; }
    void set_pos(std::size_t pos) { pos_ = pos < text_.size() ? pos : text_.size(); }
    bool at_end() const { return pos_ >= text_.size(); }
    // The current character, or '\0' at the end of the text.
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    std::string_view rest() const { return text_.substr(pos_); }
    void advance(std::size_t count = 1) { set_pos(pos_ + count); }

    // Skips every character that is in set.
    void skip(std::string_view set);
    // Skips white space as a blank in a scan format does: the blank and "\t" to "\r".
    void skip_space() {
        while (
            pos_ < text_.size() &&
            (text_[pos_] == ' ' || static_cast<unsigned char>(text_[pos_] - '\t') <= '\r' - '\t'))
            ++pos_;
    }
    // Consumes c if it is the current character.
    bool take(char c);
    // Consumes the longest run of characters in set, at most width of them, and returns it.
    std::string_view take_set(std::string_view set, std::size_t width = SIZE_MAX);

    // "%d" and "%ld": white space, an optional sign, decimal digits. The value is exact for
    // every number that fits 64 bits and saturates beyond, so a caller checks its bounds on
    // the number as typed. Nothing is consumed when no digit follows.
    std::optional<ScannedInteger> read_integer();
    // "%g" into a single-precision variable, as the C library scans it: white space, then the
    // longest text that begins a number (decimal or hexadecimal, inf, infinity, nan), which
    // must be a number itself. So "1e" and "0x1p" are read whole as 1, while "0x" and
    // "infinf" are no number. Nothing is consumed when no number is read.
    std::optional<float> read_float();

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace kef
