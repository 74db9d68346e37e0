#include "text/chart.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "text/cp437.h"
#include "text/numbers.h"
#include "text/output_buffer.h"

namespace kef {
namespace {

constexpr int64_t chart_columns = 50;
// The longest label and value that a line puts together in place.
constexpr std::size_t longest_in_place = 64;
// The blocks of a bar, one character each.
constexpr std::string_view full_block = "█"_cp;
constexpr std::string_view half_block = "▌"_cp;

// The half columns of a bar of value against the chart's widest value; 0 for values of 0 and
// less.
int64_t bar_halves(int64_t value, int64_t widest) {
    if (value <= 0 || widest <= 0) return 0;
    // Totals may come from a file that anyone may have edited: where the product would leave
    // the range, both numbers lose their lowest bits alike (value is at most widest).
    while (widest > std::numeric_limits<int64_t>::max() / (chart_columns * 2)) {
        value /= 2;
        widest /= 2;
    }
    return rounded_quotient(value * chart_columns * 2, widest);
}

}  // namespace

std::string chart_bar(int64_t value, int64_t widest) {
    const int64_t halves = bar_halves(value, widest);
    std::string bar;
    for (int64_t i = 0; i < halves / 2; ++i)
        bar += full_block;
    if (halves % 2 != 0) bar += half_block;
    return bar;
}

void print_bar_chart(Output& out, std::string_view title, std::span<const ChartBar> bars,
                     int min_width) {
    OutputBuffer text(out);
    print_bar_chart(text, title, bars, min_width);
}

void print_bar_chart(OutputBuffer& text, std::string_view title, std::span<const ChartBar> bars,
                     int min_width) {
    int64_t widest = 0;
    int width = min_width;
    for (const ChartBar& bar : bars) {
        widest = std::max(widest, bar.value);
        width = std::max(width, decimal_width(bar.value));
    }
    text.text(title).text('\n');
    for (const ChartBar& bar : bars) {
        // The label and the value as a line of fixed columns: no value is wider than width.
        const std::size_t label = std::max<std::size_t>(bar.label.size(), 5);
        const std::size_t length = label + 2 + static_cast<std::size_t>(width);
        if (length <= longest_in_place) {
            char* const line = text.blanks_in_place(length);
            std::memcpy(line, bar.label.data(), bar.label.size());
            put_number_before(line + length, bar.value);
        } else {
            text.left(bar.label, 5).text("  ").number(bar.value, static_cast<std::size_t>(width));
        }
        const int64_t halves = bar_halves(bar.value, widest);
        if (halves > 0) {
            text.text(' ').fill(full_block[0], static_cast<std::size_t>(halves / 2));
            if (halves % 2 != 0) text.text(half_block);
        }
        text.text('\n');
    }
}

}  // namespace kef
