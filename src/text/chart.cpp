#include "text/chart.h"

#include <algorithm>
#include <limits>

#include "text/cp437.h"
#include "text/numbers.h"

namespace kef {
namespace {

constexpr int64_t chart_columns = 50;

int printed_width(int64_t value) {
    return static_cast<int>(std::to_string(value).size());
}

}  // namespace

std::string chart_bar(int64_t value, int64_t widest) {
    if (value <= 0 || widest <= 0) return "";
    // Totals may come from a file that anyone may have edited: where the product would leave
    // the range, both numbers lose their lowest bits alike (value is at most widest).
    while (widest > std::numeric_limits<int64_t>::max() / (chart_columns * 2)) {
        value /= 2;
        widest /= 2;
    }
    const int64_t halves = rounded_quotient(value * chart_columns * 2, widest);
    std::string bar;
    for (int64_t i = 0; i < halves / 2; ++i)
        bar += "█"_cp;
    if (halves % 2 != 0) bar += "▌"_cp;
    return bar;
}

void print_bar_chart(Output& out, std::string_view title, const std::vector<ChartBar>& bars,
                     int min_width) {
    int64_t widest = 0;
    int width = min_width;
    for (const ChartBar& bar : bars) {
        widest = std::max(widest, bar.value);
        width = std::max(width, printed_width(bar.value));
    }
    out.print("%.*s\n", static_cast<int>(title.size()), title.data());
    for (const ChartBar& bar : bars) {
        const std::string blocks = chart_bar(bar.value, widest);
        out.print("%-5s  %*lld", bar.label.c_str(), width, static_cast<long long>(bar.value));
        if (!blocks.empty()) out.print(" %s", blocks.c_str());
        out.print("\n");
    }
}

}  // namespace kef
