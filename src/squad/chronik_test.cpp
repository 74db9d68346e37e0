#include "squad/chronik.h"

#include <gtest/gtest.h>

#include <limits>

#include "text/cp437.h"

namespace kef {
namespace {

std::string blocks(int full, bool half) {
    std::string bar;
    for (int i = 0; i < full; ++i)
        bar += "█"_cp;
    if (half) bar += "▌"_cp;
    return bar;
}

// The bars of plan's chart, also for totals at the end of the range, which an edited file
// may hold.
TEST(Chronik, BarsOnFiftyColumnsInHalves) {
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t value, widest;
        std::string bar;
    };
    const Case cases[] = {
        {0, 100, ""},
        {-5, 100, ""},
        {100, 100, blocks(50, false)},
        {50, 100, blocks(25, false)},
        {1, 100, blocks(0, true)},
        {260, 390, blocks(33, true)},
        {most, most, blocks(50, false)},
        {most / 2, most, blocks(25, false)},
        {1, most, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bar, chronik_bar(c.value, c.widest)) << c.value << " / " << c.widest;
}

}  // namespace
}  // namespace kef
