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

namespace {

// Each upper-half character repeated in UTF-8 over 48 bytes (24 times two bytes, or 16 times
// three), with its length: a run of one character, such as a chart's bar, goes over in
// stores of 48 bytes.
struct Utf8Run {
    std::array<char, 48> bytes;
    uint8_t length;  // of one character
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
        for (std::size_t k = 0; k < run.bytes.size(); ++k)
            run.bytes[k] = one[k % run.length];
    }
    return table;
}();

#if defined(__SSE2__)
// Writes the run of the upper-half byte at from, sixteen bytes at a time while sixteen remain
// (while from is at most last_sixteen): each step stores the next 48 bytes of the run's UTF-8
// and moves on past those of the sixteen characters that belong to the run. Then the rest of
// the run, up to end, a byte at a time. Gives where the run ends, and moves to past its UTF-8.
inline const char* put_run(char*& to, const char* from, const char* last_sixteen, const char* end) {
    const auto byte = static_cast<unsigned char>(*from);
    const Utf8Run& run = utf8_runs[byte - 0x80u];
    const __m128i same = _mm_set1_epi8(static_cast<char>(byte));
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.bytes.data()));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.bytes.data() + 16));
    const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.bytes.data() + 32));
    const std::size_t length = run.length;
    char* out = to;
    while (from <= last_sixteen) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const auto equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, same)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), second);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), third);
        if (equal != 0xFFFF) {
            // The run ends among the sixteen: at the first that differs.
            const auto count = static_cast<std::size_t>(__builtin_ctz(~equal));
            to = out + count * length;
            return from + count;
        }
        out += 16 * length;
        from += 16;
    }
    // Fewer than sixteen bytes remain: the rest of the run among them a byte at a time (none
    // where the last step of sixteen ended it).
    std::size_t count = 0;
    while (from + count != end && static_cast<unsigned char>(from[count]) == byte)
        ++count;
    std::memcpy(out, run.bytes.data(), run.bytes.size());
    to = out + count * length;
    return from + count;
}
#endif

}  // namespace

char* put_cp437_as_utf8(char* to, std::string_view text) {
    const char* from = text.data();
    const char* const end = from + text.size();
#if defined(__SSE2__)
    if (text.size() >= 64) {
        // Sixty-four bytes at a time: stored whole, and the output moves on past those of
        // them that are ASCII. Then the runs of upper-half characters that follow, a run of
        // one character at a time.
        const char* const last_sixty_four = end - 64;
        const char* const last_sixteen = end - 16;
        while (from <= last_sixty_four) {
            const auto* const at = reinterpret_cast<const __m128i*>(from);
            const __m128i a = _mm_loadu_si128(at);
            const __m128i b = _mm_loadu_si128(at + 1);
            const __m128i c = _mm_loadu_si128(at + 2);
            const __m128i d = _mm_loadu_si128(at + 3);
            auto* const into = reinterpret_cast<__m128i*>(to);
            _mm_storeu_si128(into, a);
            _mm_storeu_si128(into + 1, b);
            _mm_storeu_si128(into + 2, c);
            _mm_storeu_si128(into + 3, d);
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) {
                to += 64;
                from += 64;
                continue;
            }
            const uint64_t upper =
                static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(a))) |
                static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(b))) << 16 |
                static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(c))) << 32 |
                static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(d))) << 48;
            const auto ascii = static_cast<std::size_t>(__builtin_ctzll(upper));
            to += ascii;
            from += ascii;
            do {
                from = put_run(to, from, last_sixteen, end);
            } while (from != end && static_cast<unsigned char>(*from) >= 0x80);
        }
    }
#endif
    // The rest a byte at a time, a run of one upper-half character at once.
    while (from != end) {
        const auto byte = static_cast<unsigned char>(*from);
        if (byte < 0x80) {
            *to++ = *from++;
            continue;
        }
        const Utf8Run& run = utf8_runs[byte - 0x80u];
        std::size_t count = 1;
        while (from + count != end && static_cast<unsigned char>(from[count]) == byte)
            ++count;
        from += count;
        // In blocks of 48 bytes, the last reaching up to 47 bytes past the run.
        char* const run_end = to + count * run.length;
        for (; to < run_end; to += run.bytes.size())
            std::memcpy(to, run.bytes.data(), run.bytes.size());
        to = run_end;
    }
    return to;
}

void append_cp437_as_utf8(std::string& out, std::string_view text) {
    // Converted a part at a time into a block on the stack, and appended from there: one
    // append per part.
    constexpr std::size_t kPart = 1024;
    char block[utf8_room(kPart)];
    while (!text.empty()) {
        const std::string_view part = text.substr(0, kPart);
        const char* const converted = put_cp437_as_utf8(block, part);
        out.append(block, static_cast<std::size_t>(converted - block));
        text.remove_prefix(part.size());
    }
}

std::string cp437_to_utf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    append_cp437_as_utf8(result, text);
    return result;
}

}  // namespace kef
