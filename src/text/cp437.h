// Code page 437: the one character set inside kef. Every text of the program is a byte string
// in which one byte is one character. This header owns the table of the upper half and the
// `_cp` literal that turns a readable UTF-8 literal in the source into its CP437 bytes at
// compile time, so messages are written "Datei kann nicht geöffnet werden."_cp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kef {

// Unicode code points of the bytes 0x80 to 0xFF.
// clang-format off
inline constexpr std::array<char32_t, 128> cp437_upper_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// The CP437 byte of a code point, or -1 when CP437 has no such character.
constexpr int cp437_byte_of(char32_t code_point) {
    if (code_point < 0x80) return static_cast<int>(code_point);
    for (std::size_t i = 0; i < cp437_upper_half.size(); ++i) {
        if (cp437_upper_half[i] == code_point) return static_cast<int>(0x80 + i);
    }
    return -1;
}

// Decodes one UTF-8 sequence starting at text[pos]. Returns the code point and advances pos,
// or returns U+FFFFFFFF (and leaves pos) when the bytes there are not well-formed UTF-8.
constexpr char32_t decode_utf8(std::string_view text, std::size_t& pos) {
    constexpr char32_t invalid = 0xFFFFFFFF;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t code_point = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code_point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code_point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code_point = lead & 0x07, least = 0x10000;
    } else {
        return invalid;
    }
    if (pos + length > text.size()) return invalid;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return invalid;
        code_point = (code_point << 6) | (byte(pos + i) & 0x3F);
    }
    if (code_point < least || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF)) {
        return invalid;
    }
    pos += length;
    return code_point;
}

// A UTF-8 string literal as a template argument of the `_cp` literal.
template <std::size_t N>
struct Utf8Literal {
    char bytes[N] = {};
    consteval Utf8Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = text[i];
    }
};

// A text converted to CP437 at compile time, zero-terminated.
template <std::size_t N>
struct Cp437Text {
    char bytes[N] = {};
    std::size_t size = 0;
};

template <std::size_t N>
consteval Cp437Text<N> to_cp437(const Utf8Literal<N>& literal) {
    Cp437Text<N> result;
    const std::string_view text(literal.bytes, N - 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code_point = decode_utf8(text, pos);
        const int byte = cp437_byte_of(code_point);
        if (code_point == 0xFFFFFFFF || byte < 0) {
            throw "character not in code page 437";  // stops the compilation
        }
        result.bytes[result.size++] = static_cast<char>(byte);
    }
    return result;
}

template <Utf8Literal literal>
inline constexpr auto cp437_storage = to_cp437(literal);

// "Stärke"_cp is the CP437 text "St\x84rke", zero-terminated, in static storage.
template <Utf8Literal literal>
constexpr const char* operator""_cp() {
    return cp437_storage<literal>.bytes;
}

// Converts a UTF-8 text to CP437 at run time: a character that CP437 lacks becomes "?".
// Returns false (and leaves out alone) when the text is not well-formed UTF-8.
bool utf8_to_cp437(std::string_view text, std::string& out);

// Converts a CP437 text to UTF-8.
std::string cp437_to_utf8(std::string_view text);
// The same, appended to out.
void append_cp437_as_utf8(std::string& out, std::string_view text);
// The room that put_cp437_as_utf8 needs for a text of size bytes: three bytes a character,
// and the stores of fixed size that reach past the last of them.
constexpr std::size_t utf8_room(std::size_t size) {
    return 3 * size + 48;
}
// Writes text converted to UTF-8 from to, where utf8_room(text.size()) bytes are free, and
// gives where the converted text ends. The bytes past that end within the room may be
// written over.
char* put_cp437_as_utf8(char* to, std::string_view text);

}  // namespace kef
