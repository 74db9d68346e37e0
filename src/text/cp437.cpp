#include "text/cp437.h"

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

void append_cp437_as_utf8(std::string& out, std::string_view text) {
    // Converted a part at a time into a block on the stack that holds the longest conversion of
    // a part (three bytes a character), and appended from there: one append per part.
    constexpr std::size_t kPart = 1024;
    char block[3 * kPart];
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from != end) {
        const char* const part_end =
            static_cast<std::size_t>(end - from) > kPart ? from + kPart : end;
        char* to = block;
        while (from != part_end) {
#if defined(__SSE2__)
            // Sixteen bytes go over as they stand, and the output moves on past those of them
            // that are ASCII before the first that is not. The block has room for the sixteen:
            // a part's last sixteen bytes never come here.
            // Runs of thirty-two ASCII bytes first, in one step each.
            while (part_end - from >= 48) {
                const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
                const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
                if (_mm_movemask_epi8(_mm_or_si128(low, high)) != 0) break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), low);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), high);
                to += 32;
                from += 32;
            }
            if (part_end - from >= 16) {
                const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), sixteen);
                const auto high = static_cast<unsigned>(_mm_movemask_epi8(sixteen));
                const int ascii = high == 0 ? 16 : std::countr_zero(high);
                to += ascii;
                from += ascii;
                if (ascii == 16) continue;
            }
#endif
            // Eight ASCII bytes go over as they stand, in one piece.
            if (part_end - from >= 8) {
                uint64_t eight;
                std::memcpy(&eight, from, 8);
                if ((eight & 0x8080808080808080u) == 0) {
                    std::memcpy(to, &eight, 8);
                    to += 8;
                    from += 8;
                    continue;
                }
            }
            const auto byte = static_cast<unsigned char>(*from++);
            if (byte < 0x80) {
                *to++ = static_cast<char>(byte);
                continue;
            }
            const char32_t code_point = cp437_upper_half[byte - 0x80];
            if (code_point < 0x800) {
                *to++ = static_cast<char>(0xC0 | (code_point >> 6));
            } else {
                *to++ = static_cast<char>(0xE0 | (code_point >> 12));
                *to++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
            }
            *to++ = static_cast<char>(0x80 | (code_point & 0x3F));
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
