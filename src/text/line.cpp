/*
 * Cuts words and remainders out of a line by character position in text. A piece carries its
 * offset along, and host_part turns that offset into a place in the host's spelling when it is
 * asked for.
 */
#include "text/line.h"

#include <algorithm>

#include "text/cp437.h"
#include "text/cursor.h"

namespace kef {

std::string_view host_part(const DecodedLine& line, std::size_t from, std::size_t count) {
    const std::string_view host = line.host_spelling();
    // The same number of bytes: one byte is one character in both.
    if (host.size() == line.text.size()) return host.substr(std::min(from, host.size()), count);
    // Otherwise host is UTF-8, of whole characters.
    const auto advance = [&](std::size_t pos, std::size_t characters) {
        for (std::size_t character = 0; character < characters && pos < host.size(); ++character)
            decode_utf8(host, pos);
        return pos;
    };
    // The host "ä b" has four bytes against three in text, so character 2 begins at byte 3.
    const std::size_t first = advance(0, from);
    return host.substr(first, advance(first, count) - first);
}

LineText LineText::substr(std::size_t from, std::size_t count) const {
    LineText piece = *this;
    // std::string_view::substr throws for a start past the end; the clamp gives an empty piece
    // instead.
    from = std::min(from, text_.size());
    piece.text_ = text_.substr(from, count);
    piece.from_ = from_ + from;
    return piece;
}

std::string_view first_word(std::string_view text) {
    Cursor cursor(text);
    cursor.skip_space();
    const std::string_view rest = cursor.rest();
    // A word that reaches the end of the text makes the search return npos, which min turns into
    // the remaining length.
    return rest.substr(0, std::min(rest.find_first_of(scan_space), rest.size()));
}

LineText first_word(const LineText& text) {
    Cursor cursor(text.text());
    cursor.skip_space();
    const std::string_view rest = cursor.rest();
    return text.substr(cursor.pos(), std::min(rest.find_first_of(scan_space), rest.size()));
}

LineText without_leading_space(const LineText& text) {
    Cursor cursor(text.text());
    cursor.skip_space();
    return text.substr(cursor.pos());
}

}  // namespace kef
