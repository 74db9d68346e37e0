#include "text/cp437.h"

#include <algorithm>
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

// Each upper-half character repeated in UTF-8 over 48 bytes (24 times two bytes, or 16 times
// three), with its length: a run of one character, such as a chart's bar, goes over in
// stores of 48 bytes.
struct Utf8Run {
    std::array<char, 48> bytes;
    uint8_t length;      // of one character
    uint8_t characters;  // in the 48 bytes
};
constexpr std::array<Utf8Run, 128> utf8_runs = [] {
    std::array<Utf8Run, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char32_t code_point = cp437_upper_half[i];
        const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
        std::array<char, 3> one{};
        Utf8Run& run = table[i];
        if (code_point < 0x800) {
            one = {byte(0xC0 | (code_point >> 6)), byte(0x80 | (code_point & 0x3F)), 0};
            run.length = 2;
        } else {
            one = {byte(0xE0 | (code_point >> 12)), byte(0x80 | ((code_point >> 6) & 0x3F)),
                   byte(0x80 | (code_point & 0x3F))};
            run.length = 3;
        }
        run.characters = static_cast<uint8_t>(run.bytes.size() / run.length);
        for (std::size_t k = 0; k < run.bytes.size(); ++k)
            run.bytes[k] = one[k % run.length];
    }
    return table;
}();

// How many of the bytes from `from` (at most `most`) are `byte`, the first of them included.
std::size_t run_length(const char* from, std::size_t most, char byte) {
    std::size_t count = 1;
#if defined(__SSE2__)
    if (most >= 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const auto same =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(byte))));
        count = static_cast<std::size_t>(std::countr_one(same));
        if (count < 16) return count;
    }
#endif
    while (count < most && from[count] == byte)
        ++count;
    return count;
}

}  // namespace

void append_cp437_as_utf8(std::string& out, std::string_view text) {
    // Converted a part at a time into a block on the stack that holds the longest conversion of
    // a part (three bytes a character) and the wider stores below, and appended from there: one
    // append per part.
    constexpr std::size_t kPart = 1024;
    char block[3 * kPart + 48];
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
            // Thirty-two ASCII bytes in one step, while they last.
            while (part_end - from >= 32) {
                const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
                const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
                if (_mm_movemask_epi8(_mm_or_si128(low, high)) != 0) break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), low);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), high);
                to += 32;
                from += 32;
            }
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
            // Then the upper-half characters that follow, a run of one character at a time.
            while (from != part_end && static_cast<unsigned char>(*from) >= 0x80) {
                const Utf8Run& run = utf8_runs[static_cast<unsigned char>(*from) - 0x80];
                const std::size_t most = std::min<std::size_t>(
                    run.characters, static_cast<std::size_t>(part_end - from));
                const std::size_t count = run_length(from, most, *from);
                std::memcpy(to, run.bytes.data(), run.bytes.size());
                to += count * run.length;
                from += count;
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
