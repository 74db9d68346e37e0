// The charts of the HTML report, drawn with SvgWriter from plain numbers: a line chart of one
// or more series over a row of points in time, with its axes and legend; a small line chart of
// one series without them; and a heat map of a grid of values with one cell marked.
//
// Each chart's <svg> carries what it was drawn from, for readers that check a chart against
// its data: data-werte, the values of each series in order ("-" where one has none; series
// apart by "|"), and data-skala, "low high bottom top": the values at the plot's lower and
// upper edge and the y coordinates of those edges. A point of value v stands at
// y = bottom - (v - low) / (high - low) * (bottom - top).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kef {

// The range of a value axis: from low to high in steps of step (1, 2 or 5 times a power of
// ten), around every value it was made for. A single value gets a range of its own around it.
struct ChartScale {
    double low = 0;
    double high = 1;
    double step = 1;
};
ChartScale chart_scale(double least, double greatest);

struct ChartSeries {
    std::string name;       // UTF-8, for the legend
    std::string css_class;  // the class of its line: its colour comes from the page's style
    std::vector<std::optional<int64_t>> values;  // one per point in time; none for a gap
};

struct LineChart {
    std::string label;  // UTF-8: what the chart shows, for readers that do not see it
    std::vector<std::string> x_labels;  // UTF-8, one per point in time
    std::vector<ChartSeries> series;
};

// The chart with a value axis of German numbers, the x labels beneath (as many as fit), a
// legend above and a point with a tooltip of its value at each value.
std::string line_chart_svg(const LineChart& chart);
// One series as a line in a small box, without axes; a lone value as a dot.
std::string small_line_chart_svg(const std::string& label,
                                 const std::vector<std::optional<int64_t>>& values);

struct HeatMap {
    std::string label;         // UTF-8, for readers that do not see it
    std::string row_title;     // UTF-8, over the labels of the rows
    std::string column_title;  // UTF-8, over the labels of the columns
    std::vector<std::string> row_labels;
    std::vector<std::string> column_labels;
    std::vector<std::vector<int64_t>> values;  // per row, one per column
    int marked_row = -1;  // the cell drawn with a frame and in bold; -1 for none
    int marked_column = -1;
};

// The grid as coloured cells with their values: the lowest value lightest, the highest
// darkest; the marked cell in a frame of its own (class "markiert").
std::string heat_map_svg(const HeatMap& map);

}  // namespace kef
