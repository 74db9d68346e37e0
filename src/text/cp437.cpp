#include "text/cp437.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kef {

bool utf8_to_cp437(std::string_view text, std::string& out) {
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code_point = decode_utf8(text, pos);
        if (code_point == 0xFFFFFFFF) return false;
        const int byte = cp437_byte_of(code_point);
        result.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    out = std::move(result);
    return true;
}

namespace {

// The UTF-8 bytes of each upper-half character, with their count in the last of four: one
// load and one store a character.
using Utf8Bytes = std::array<char, 4>;
constexpr std::array<Utf8Bytes, 128> utf8_of_upper_half = [] {
    std::array<Utf8Bytes, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char32_t code_point = cp437_upper_half[i];
        const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
        if (code_point < 0x800) {
            table[i] = {byte(0xC0 | (code_point >> 6)), byte(0x80 | (code_point & 0x3F)), 0, 2};
        } else {
            table[i] = {byte(0xE0 | (code_point >> 12)), byte(0x80 | ((code_point >> 6) & 0x3F)),
                        byte(0x80 | (code_point & 0x3F)), 3};
        }
    }
    return table;
}();

}  // namespace

void append_cp437_as_utf8(std::string& out, std::string_view text) {
    // Converted a part at a time into a block on the stack that holds the longest conversion of
    // a part (three bytes a character) and the wider stores below, and appended from there: one
    // append per part.
    constexpr std::size_t kPart = 1024;
    char block[3 * kPart + 16];
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from != end) {
        const char* const part_end =
            static_cast<std::size_t>(end - from) > kPart ? from + kPart : end;
        char* to = block;
        while (from != part_end) {
            // A run of ASCII bytes goes over as it stands. Where sixteen bytes remain they are
            // stored whole, and the output moves on past those of them that are ASCII.
#if defined(__SSE2__)
            while (part_end - from >= 16) {
                const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), sixteen);
                const auto high = static_cast<unsigned>(_mm_movemask_epi8(sixteen));
                const int ascii = high == 0 ? 16 : std::countr_zero(high);
                to += ascii;
                from += ascii;
                if (ascii != 16) break;
            }
#endif
            while (from != part_end && static_cast<unsigned char>(*from) < 0x80)
                *to++ = *from++;
            // Then the run of upper-half characters that follows, such as a chart's bar.
            while (from != part_end && static_cast<unsigned char>(*from) >= 0x80) {
                const Utf8Bytes& utf8 =
                    utf8_of_upper_half[static_cast<unsigned char>(*from++) - 0x80];
                std::memcpy(to, utf8.data(), 4);
                to += utf8[3];
            }
        }
        out.append(block, static_cast<std::size_t>(to - block));
    }
}

std::string cp437_to_utf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    append_cp437_as_utf8(result, text);
    return result;
}

}  // namespace kef
