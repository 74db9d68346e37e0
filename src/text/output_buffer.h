// A text written to an Output in few pieces: the report's lines are put together in a buffer
// of the buffer's own (numbers with std::to_chars, padding with blanks) and handed to the
// Output when the buffer fills, at flush and at the end. Whatever the pieces' lengths, nothing
// is written past the buffer: a piece that does not fit goes out in parts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/output.h"

namespace kef {

// Appends the decimal form of value, as "%d" and "%ld" write it.
void append_integer(std::string& out, int64_t value);

class OutputBuffer {
  public:
    explicit OutputBuffer(Output& out) : out_(out) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer() { flush(); }

    // The text as it stands ("%s").
    OutputBuffer& text(std::string_view text);
    OutputBuffer& text(char c) { return fill(c, 1); }
    // count times c.
    OutputBuffer& fill(char c, std::size_t count);
    // The text padded with blanks on the right to width ("%-*s").
    OutputBuffer& left(std::string_view text, std::size_t width);
    // The text padded with blanks on the left to width ("%*s").
    OutputBuffer& right(std::string_view text, std::size_t width);
    // The number right-aligned to width ("%*ld").
    OutputBuffer& number(int64_t value, std::size_t width = 0);
    // The number with one decimal, right-aligned to width ("%*.1f").
    OutputBuffer& tenths(double value, std::size_t width);
    // Hands what the buffer holds to the Output.
    void flush();

  private:
    Output& out_;
    std::array<char, 512> buffer_;
    std::size_t size_ = 0;
};

}  // namespace kef
