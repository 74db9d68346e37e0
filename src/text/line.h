// A line as kef read it, in its two spellings, and the pieces of it that commands take.
//
// text is what kef works with (CP437). The host spells the same characters as its file system
// knows names: in the UTF-8 setting as they were typed (also a character that text shows as
// "?"). Each character of text is one character of the host's spelling, so a word taken from
// the text is found in the host's spelling at the same place. Where both spellings are the
// same bytes, the line keeps only one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kef {

struct DecodedLine {
    std::string text;
    std::string host;  // empty when the host spells the line as text does

    // The host's spelling of the whole line.
    std::string_view host_spelling() const { return host.empty() ? text : host; }
};

// The spelling in the host's form of count characters of text from position from (both
// counted in characters, which are bytes of text).
std::string_view host_part(const DecodedLine& line, std::size_t from, std::size_t count);

// A piece of a line read (or a text that the host spells as it stands): the text of a
// command's rest, a word of it, a file name as typed. Cheap to copy; valid while the line is.
class LineText {
  public:
    LineText() = default;
    // The whole line.
    explicit LineText(const DecodedLine& line) : text_(line.text), line_(&line) {}
    // A text that is no part of a line read: the host spells it as it stands.
    static LineText as_is(std::string_view text) {
        LineText piece;
        piece.text_ = text;
        return piece;
    }

    std::string_view text() const { return text_; }
    std::string_view host() const {
        return line_ == nullptr ? text_ : host_part(*line_, from_, text_.size());
    }
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }
    // The piece of count characters from position from of this piece.
    LineText substr(std::size_t from, std::size_t count = std::string_view::npos) const;

  private:
    std::string_view text_;
    const DecodedLine* line_ = nullptr;
    std::size_t from_ = 0;  // where text_ begins in the line's text
};

// The first word of text: leading white space skipped, ending at the next white space.
// Empty when the text holds no word.
std::string_view first_word(std::string_view text);
// The first word of text, in both spellings.
LineText first_word(const LineText& text);
// The piece of text from its first character that is no white space.
LineText without_leading_space(const LineText& text);

}  // namespace kef
