#include "text/chart.h"

#include <gtest/gtest.h>

#include <limits>

#include "testing/capture.h"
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

// The bars, also for totals at the end of the range, which an edited file may hold.
TEST(Chart, BarsOnFiftyColumnsInHalves) {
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
        EXPECT_EQ(c.bar, chart_bar(c.value, c.widest)) << c.value << " / " << c.widest;
}

// The values are as wide as the widest of them or min_width; bars of 0 and less are left out
// with their blank.
TEST(Chart, LinesOfLabelValueAndBar) {
    const std::vector<ChartBar> bars = {{"III", 200}, {"nie", -12345}, {"12", 0}, {"x", 100}};
    EXPECT_EQ(
        "Titel:\n"
        "III       200 " +
            blocks(50, false) +
            "\n"
            "nie    -12345\n"
            "12          0\n"
            "x         100 " +
            blocks(25, false) + "\n",
        capture_output([&](Output& out) { print_bar_chart(out, "Titel:", bars, 4); }));
    EXPECT_EQ("T\nx         100 " + blocks(50, false) + "\n", capture_output([&](Output& out) {
                  const ChartBar one[] = {{"x", 100}};
                  print_bar_chart(out, "T", one, 6);
              }));
    // A label longer than a line puts together in place pushes the value on.
    const std::string long_label(70, 'L');
    EXPECT_EQ("T\n" + long_label + "    7 " + blocks(50, false) + "\n",
              capture_output([&](Output& out) {
                  const ChartBar one[] = {{long_label, 7}};
                  print_bar_chart(out, "T", one, 3);
              }));
}

}  // namespace
}  // namespace kef
