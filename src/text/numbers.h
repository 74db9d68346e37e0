// The fixed widths of kef's records: 16-bit points and levels, 32-bit money. Sums and
// products are formed in a wider type and brought back with one of these helpers, so a
// wrap-around is always written out and never left to signed overflow. One rounding rule
// serves every division of money and points.
#pragma once

#include <cstdint>
#include <limits>

namespace kef {

// The low 16 bits of x, read as a signed number (two's complement wrap-around).
constexpr int16_t wrap16(int64_t x) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(x) & 0xFFFFu));
}

// The low 32 bits of x, read as a signed number (two's complement wrap-around).
constexpr int32_t wrap32(int64_t x) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(x) & 0xFFFFFFFFu));
}

// x / d (d > 0), halves rounded away from zero. The sign test looks at the truncated
// quotient, not at x, so every x with -d < x < 0 gives 0.
constexpr int64_t rounded_quotient(int64_t x, int64_t d) {
    const int64_t half = d / 2;
    return x / d < 0 ? (x - half) / d : (x + half) / d;
}

// The characters of value in decimal, its sign included: as many as "%lld" writes.
constexpr int decimal_width(int64_t value) {
    int width = value < 0 ? 2 : 1;
    for (uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value)
                                   : static_cast<uint64_t>(value);
         rest >= 10; rest /= 10)
        ++width;
    return width;
}

// x limited to the range of int16_t.
constexpr int16_t clamp16(int64_t x) {
    if (x < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (x > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(x);
}

// x limited to the range of int32_t.
constexpr int32_t clamp32(int64_t x) {
    if (x < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (x > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(x);
}

}  // namespace kef
