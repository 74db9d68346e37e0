// The bar chart of the reports (`plan`, `chronik`): one line per bar, its label, its value and
// a bar of block characters, the widest value filling 50 columns.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/output.h"
#include "text/output_buffer.h"

namespace kef {

struct ChartBar {
    std::string_view label;  // at most 5 characters fill its column; kept by the caller
    int64_t value = 0;
};

// A bar of value against the chart's widest value: full blocks on 50 columns, and a left half
// block for an odd number of half columns; none for 0 and less. value is at most widest.
std::string chart_bar(int64_t value, int64_t widest);

// The title line, then per bar its label padded to 5 characters, two blanks, its value right
// aligned to the width of the widest value (at least min_width), and a blank and the bar
// where it has one.
void print_bar_chart(Output& out, std::string_view title, std::span<const ChartBar> bars,
                     int min_width);
// The same into a buffer of a longer report.
void print_bar_chart(OutputBuffer& text, std::string_view title, std::span<const ChartBar> bars,
                     int min_width);

}  // namespace kef
