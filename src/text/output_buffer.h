// A text written to an Output in few pieces: the report's lines are put together in a buffer
// of the buffer's own (numbers with std::to_chars, padding with blanks) and handed to the
// Output when the buffer fills, at flush and at the end. Whatever the pieces' lengths, nothing
// is written past the buffer: a piece that does not fit goes out in parts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/output.h"

namespace kef {

// Appends the decimal form of value, as "%d" and "%ld" write it.
void append_integer(std::string& out, int64_t value);
// "00" to "99", each number's two digits.
inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of magnitude so that they end just before end, two at a time from the
// last; gives where they begin.
template <typename Unsigned>
char* put_digit_pairs(char* end, Unsigned magnitude) {
    char* first = end;
    while (magnitude >= 100) {
        const auto pair = static_cast<std::size_t>(magnitude % 100) * 2;
        magnitude /= 100;
        first -= 2;
        std::memcpy(first, digit_pairs + pair, 2);
    }
    if (magnitude >= 10) {
        first -= 2;
        std::memcpy(first, digit_pairs + static_cast<std::size_t>(magnitude) * 2, 2);
    } else {
        *--first = static_cast<char>('0' + magnitude);
    }
    return first;
}

// Writes the decimal form of value so that it ends just before end; gives where it begins.
// Most numbers fit 32 bits, where a division by 100 is cheaper.
inline char* put_number_before(char* end, int64_t value) {
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char* first = magnitude > UINT32_MAX ? put_digit_pairs(end, magnitude)
                                         : put_digit_pairs(end, static_cast<uint32_t>(magnitude));
    if (value < 0) *--first = '-';
    return first;
}

class OutputBuffer {
  public:
    explicit OutputBuffer(Output& out) : out_(&out) {}
    // A buffer whose text is appended to target instead: to measure lines before they are
    // written.
    explicit OutputBuffer(std::string& target) : target_(&target) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer() { flush(); }

    // The text as it stands ("%s").
    OutputBuffer& text(std::string_view text) {
        const std::size_t length = text.size();
        if (length > buffer_.size() - size_) return text_in_parts(text);
        char* const to = buffer_.data() + size_;
        const char* const from = text.data();
        // Most pieces are short: two copies of fixed size that may overlap cover them.
        if (length >= 8 && length <= 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + length - 8, from + length - 8, 8);
        } else if (length >= 4 && length < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + length - 4, from + length - 4, 4);
        } else if (length < 4) {
            for (std::size_t i = 0; i < length; ++i)
                to[i] = from[i];
        } else {
            std::memcpy(to, from, length);
        }
        size_ += length;
        return *this;
    }
    OutputBuffer& text(char c) {
        if (size_ == buffer_.size()) flush();
        buffer_[size_++] = c;
        return *this;
    }
    // count times c.
    OutputBuffer& fill(char c, std::size_t count) {
        const std::size_t room = buffer_.size() - size_;
        if (count > room) return fill_in_parts(c, count);
        if (count <= kShortFill && room >= kShortFill) {
            // A short run is written as one block of fixed size: the bytes past the run lie
            // within the buffer, beyond its text, and the next piece writes over them.
            std::memset(buffer_.data() + size_, c, kShortFill);
        } else if (count <= kBarFill && room >= kBarFill) {
            // So is a run as long as a chart's bar.
            std::memset(buffer_.data() + size_, c, kBarFill);
        } else {
            std::memset(buffer_.data() + size_, c, count);
        }
        size_ += count;
        return *this;
    }
    // The text padded with blanks on the right to width ("%-*s").
    OutputBuffer& left(std::string_view text, std::size_t width) {
        this->text(text);
        return text.size() < width ? fill(' ', width - text.size()) : *this;
    }
    // The text padded with blanks on the left to width ("%*s").
    OutputBuffer& right(std::string_view text, std::size_t width) {
        if (text.size() < width) fill(' ', width - text.size());
        return this->text(text);
    }
    // The number right-aligned to width ("%*ld").
    OutputBuffer& number(int64_t value, std::size_t width = 0) {
        // Most numbers of the reports have at most four digits: they are put together here,
        // after a block of blanks of fixed size that the next piece writes over where the
        // field is shorter.
        const uint64_t magnitude =
            value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        if (magnitude >= 10000 || width > kShortFill || buffer_.size() - size_ < kShortFill) {
            return number_in_full(value, width);
        }
        const auto rest = static_cast<uint32_t>(magnitude);
        const std::size_t length = (rest < 10     ? 1u
                                    : rest < 100  ? 2u
                                    : rest < 1000 ? 3u
                                                  : 4u) +
                                   (value < 0 ? 1u : 0u);
        const std::size_t field = length < width ? width : length;
        char* const start = buffer_.data() + size_;
        std::memset(start, ' ', kShortFill);
        put_number_before(start + field, value);
        size_ += field;
        return *this;
    }
    // A count of hundredths as "%*.1f" writes hundredths / 100.0: right-aligned to width, with
    // one decimal, rounded as printf rounds that double.
    OutputBuffer& tenths(int16_t hundredths, std::size_t width);
    // A line of fixed columns put together in place: count blanks (at most the buffer's
    // size) at the end of the text, for the caller to write its fields over, such as with
    // put_number_before.
    char* blanks_in_place(std::size_t count) {
        if (count > buffer_.size() - size_) flush();
        char* const start = buffer_.data() + size_;
        std::memset(start, ' ', count);
        size_ += count;
        return start;
    }
    // Hands what the buffer holds to the Output, or appends it to the target.
    void flush();
    // What the buffer holds, left where it stands: nothing is handed on, and the text stays
    // readable until the next write. For a text put together to be used in place, such as a
    // sentence to be broken into lines; what went out as the buffer filled went to the target
    // before it.
    std::string_view take() {
        const std::string_view held(buffer_.data(), size_);
        size_ = 0;
        return held;
    }

  private:
    // Kept out of line, so that the short paths of text() and fill() need no saved registers.
    [[gnu::noinline]] OutputBuffer& text_in_parts(std::string_view text);
    [[gnu::noinline]] OutputBuffer& fill_in_parts(char c, std::size_t count);
    // Any number, to any width.
    [[gnu::noinline]] OutputBuffer& number_in_full(int64_t value, std::size_t width);

    static constexpr std::size_t kShortFill = 16;
    static constexpr std::size_t kBarFill = 64;
    // The most bytes number() writes in one piece: 20 digits and a sign, padded to at most
    // this width.
    static constexpr std::size_t kShortNumber = 24;

    Output* out_ = nullptr;
    std::string* target_ = nullptr;
    std::array<char, 512> buffer_;
    std::size_t size_ = 0;
};

}  // namespace kef
