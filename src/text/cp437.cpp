/*
 * Converts text between UTF-8 and code page 437, one character at a time, with runs of ASCII
 * copied whole on the way to UTF-8.
 */
#include "text/cp437.h"

namespace kef {

bool utf8_to_cp437(std::string_view text, std::string& out) {
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code_point = decode_utf8(text, pos);
        // Malformed input ends the conversion before out is assigned, so the caller's string keeps
        // its content.
        if (code_point == 0xFFFFFFFF) return false;
        const int byte = cp437_byte_of(code_point);
        // A valid character that the code page lacks becomes a question mark and is no error.
        result.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    out = std::move(result);
    return true;
}

void append_cp437_as_utf8(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A run of ASCII goes over as it stands, in one piece.
        std::size_t end = pos;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
            ++end;
        out.append(text.data() + pos, end - pos);
        if (end == text.size()) break;
        const char32_t code_point = cp437_upper_half[static_cast<unsigned char>(text[end]) - 0x80];
        // Below 0x800 two bytes are enough: "ö", U+00F6, becomes C3 B6. Others take three: the
        // full block, U+2588, becomes E2 96 88.
        if (code_point < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
        pos = end + 1;
    }
}

std::string cp437_to_utf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    append_cp437_as_utf8(result, text);
    return result;
}

}  // namespace kef
