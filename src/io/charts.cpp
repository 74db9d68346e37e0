/*
 * Turns plain numbers into the text of an SVG picture. The two line charts first find the range of
 * their values, build a ValueAxis from it and let draw_series place the points; the heat map works
 * out its grid and its shading itself. The range must be settled before the writer is opened,
 * because the opening tag already carries the data attributes. Later shapes are painted over
 * earlier ones, so grid, lines, dots and frame are written in that order.
 */
#include "io/charts.h"

#include <algorithm>
#include <cmath>

#include "io/html.h"
#include "io/svg.h"

namespace kef {
namespace {

// The values of a series as data-werte writes them.
std::string values_text(const std::vector<std::optional<int64_t>>& values) {
    std::string text;
    for (const std::optional<int64_t>& value : values) {
        // Each value adds at least one character, so an empty text means that no value has been
        // written yet and no space is due.
        if (!text.empty()) text += ' ';
        text += value ? std::to_string(*value) : "-";
    }
    return text;
}

std::string scale_text(double low, double high, double bottom, double top) {
    // The order is that of data-skala, which readers take apart by position: the values at the
    // edges first, then the y coordinates of those edges.
    return svg_number(low) + " " + svg_number(high) + " " + svg_number(bottom) + " " +
           svg_number(top);
}

// Where values stand in a plot between the y coordinates bottom and top.
struct ValueAxis {
    double low, high, bottom, top;
    // SVG's y grows downwards, so bottom is the larger coordinate and a higher value gets a
    // smaller y. From 0 to 100 between bottom 270 and top 34, the value 50 stands at 270 - 0.5 *
    // 236 = 152. Since high - low is the divisor, callers must widen a range of one value before
    // they build the axis.
    double y(double value) const { return bottom - (value - low) / (high - low) * (bottom - top); }
};

// The x coordinates of count points spread over left to right; a lone point in the middle.
double x_of(std::size_t index, std::size_t count, double left, double right) {
    // This also keeps count - 1 from being zero below. With three points from 92 to 604, index 1
    // stands at 92 + 512 / 2 = 348.
    if (count <= 1) return (left + right) / 2;
    return left + static_cast<double>(index) * (right - left) / static_cast<double>(count - 1);
}

// The least and greatest of every value given, or none when there is none.
std::optional<std::pair<double, double>> value_range(const std::vector<ChartSeries>& series) {
    std::optional<std::pair<double, double>> range;
    for (const ChartSeries& one : series) {
        for (const std::optional<int64_t>& value : one.values) {
            if (!value) continue;
            const auto v = static_cast<double>(*value);
            // The range starts from the first value found and not from 0, so that values far from
            // zero still use the whole height of the plot.
            if (!range) range = {v, v};
            range->first = std::min(range->first, v);
            range->second = std::max(range->second, v);
        }
    }
    return range;
}

// Draws the values as lines through their points, a run of values apart from the next by a
// gap as a line of its own, a lone value as a dot; dots with tooltips where titles are given.
void draw_series(SvgWriter& svg, const std::vector<std::optional<int64_t>>& values,
                 const ValueAxis& axis, double left, double right, double dot,
                 const std::vector<std::string>* titles) {
    std::vector<SvgPoint> run;
    // Closes the current run. A run of one value has no line to draw; it gets its dot here only
    // when there are no titles, since with titles the second loop below draws a dot for each
    // value, and it would be drawn twice.
    const auto end_run = [&] {
        if (run.size() > 1) svg.polyline(run, {{"class", "linie"}});
        if (run.size() == 1 && titles == nullptr)
            svg.circle(run.front(), dot, {{"class", "punkt"}});
        run.clear();
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) {
            end_run();
            continue;
        }
        // The position counts gaps too, so a missing value leaves its space empty and the later
        // points keep their place in time.
        run.push_back(
            {x_of(i, values.size(), left, right), axis.y(static_cast<double>(*values[i]))});
    }
    // The last run has no gap behind it to close it; without this call it would be missing.
    end_run();
    if (titles == nullptr) return;
    // The dots come in a second pass so that they lie over the lines. A value beyond the end of
    // the titles still gets its dot, with the bare number as tooltip.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) continue;
        const std::string title =
            (i < titles->size() ? (*titles)[i] + ": " : std::string()) + german_number(*values[i]);
        svg.circle({x_of(i, values.size(), left, right), axis.y(static_cast<double>(*values[i]))},
                   dot, {{"class", "punkt"}}, title);
    }
}

std::string joined_values(const std::vector<ChartSeries>& series) {
    std::string text;
    for (std::size_t i = 0; i < series.size(); ++i) {
        // The separator goes by index and not by whether text is empty, so a first series without
        // values still holds its place before the bar.
        if (i > 0) text += " | ";
        text += values_text(series[i].values);
    }
    return text;
}

}  // namespace

ChartScale chart_scale(double least, double greatest) {
    // Infinite, NaN or reversed bounds give the default scale from 0 to 1, which can still be
    // divided by.
    if (!std::isfinite(least) || !std::isfinite(greatest) || greatest < least) return {};
    if (greatest == least) {
        // Equal bounds would lead to the logarithm of zero. The margin is a tenth of the value but
        // at least 1: 12000 becomes 10800 to 13200, and 7 becomes 6 to 8.
        const double margin = std::max(1.0, std::fabs(least) / 10);
        least -= margin;
        greatest += margin;
    }
    // About four steps from the least to the greatest value.
    const double rough = (greatest - least) / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Stands when even 5 times the power is below the rough step.
    double step = power * 10;
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (power * factor >= rough) {
            step = power * factor;
            break;
        }
    }
    // The axis labels are whole numbers; with a smaller step, neighbouring grid lines would show
    // the same one.
    step = std::max(step, 1.0);
    // floor and ceil also round outwards below zero: -210 to 390 with step 200 gives -400 to 400.
    return {std::floor(least / step) * step, std::ceil(greatest / step) * step, step};
}

std::string line_chart_svg(const LineChart& chart) {
    constexpr double width = 640, height = 300;
    constexpr double left = 92, right = width - 36, top = 34, bottom = height - 30;
    const std::optional<std::pair<double, double>> range = value_range(chart.series);
    // Without any value the default scale keeps the axis and the count of ticks from dividing by
    // zero.
    const ChartScale scale = range ? chart_scale(range->first, range->second) : ChartScale{};
    const ValueAxis axis{scale.low, scale.high, bottom, top};
    SvgWriter svg(width, height,
                  {{"class", "diagramm"},
                   {"role", "img"},
                   {"aria-label", chart.label},
                   {"data-werte", joined_values(chart.series)},
                   {"data-skala", scale_text(scale.low, scale.high, bottom, top)}});

    svg.begin_group({{"class", "achsen"}});
    // Both ends are multiples of the step, so the quotient is whole but for floating-point error,
    // which rounding removes; cutting it off could lose the top line. From 1000 to 5000 by 1000
    // this gives 4, and the loop draws five lines.
    const auto ticks = static_cast<int>(std::llround((scale.high - scale.low) / scale.step));
    for (int i = 0; i <= ticks; ++i) {
        const double value = scale.low + i * scale.step;
        const double y = axis.y(value);
        svg.line({left, y}, {right, y}, {{"class", "gitter"}});
        svg.text({left - 6, y + 4}, german_number(std::llround(value)), {{"text-anchor", "end"}});
    }
    const std::size_t count = chart.x_labels.size();
    // Rounds count / 12 up, so that at most 12 labels are written: 12 points show every label, 13
    // every second one, 30 every third.
    const std::size_t every = std::max<std::size_t>(1, (count + 11) / 12);
    for (std::size_t i = 0; i < count; i += every) {
        svg.text({x_of(i, count, left, right), bottom + 18}, chart.x_labels[i],
                 {{"text-anchor", "middle"}});
    }
    svg.end_group();

    // The legend: a short line in the series' colour before its name.
    double x = left;
    for (const ChartSeries& series : chart.series) {
        svg.begin_group({{"class", series.css_class}});
        svg.line({x, 14}, {x + 18, 14}, {{"class", "linie"}});
        svg.text({x + 24, 18}, series.name);
        svg.end_group();
        // The room for a name is estimated at 7 units per byte, as no font is measured here; a
        // UTF-8 letter of two bytes counts twice. An eight-byte name moves the next entry 96 units
        // on.
        x += 40 + 7 * static_cast<double>(series.name.size());
    }

    for (const ChartSeries& series : chart.series) {
        svg.begin_group({{"class", series.css_class}});
        // The points are spread by the number of values, the labels beneath by the number of
        // labels; they line up only when each series has one entry per label.
        draw_series(svg, series.values, axis, left, right, 3, &chart.x_labels);
        svg.end_group();
    }
    return svg.finish();
}

std::string small_line_chart_svg(const std::string& label,
                                 const std::vector<std::optional<int64_t>>& values) {
    constexpr double width = 160, height = 40, margin = 4;
    const std::optional<std::pair<double, double>> range = value_range({{"", "", values}});
    double low = range ? range->first : 0, high = range ? range->second : 1;
    // Unlike the large chart, the range is not rounded, so the extremes lie on the plot's edges. A
    // single level is widened by 1 on both sides and so runs at half height, y = 20.
    if (high == low) {
        low -= 1;
        high += 1;
    }
    const ValueAxis axis{low, high, height - margin, margin};
    SvgWriter svg(width, height,
                  {{"class", "klein"},
                   {"role", "img"},
                   {"aria-label", label},
                   {"data-skala", scale_text(low, high, axis.bottom, axis.top)}});
    draw_series(svg, values, axis, margin, width - margin, 2.5, nullptr);
    return svg.finish();
}

std::string heat_map_svg(const HeatMap& map) {
    constexpr double cell_width = 60, cell_height = 26, label_width = 84, header = 44;
    const std::size_t rows = map.values.size();
    // The grid is as wide as its longest row or its labels, whichever is more, so rows of unequal
    // length still fit.
    std::size_t columns = map.column_labels.size();
    for (const std::vector<int64_t>& row : map.values)
        columns = std::max(columns, row.size());
    const double width = label_width + static_cast<double>(columns) * cell_width + 4;
    const double height = header + static_cast<double>(rows) * cell_height + 4;

    std::optional<std::pair<double, double>> range;
    std::string values;
    for (const std::vector<int64_t>& row : map.values) {
        if (!values.empty()) values += " | ";
        std::vector<std::optional<int64_t>> cells(row.begin(), row.end());
        values += values_text(cells);
        for (const int64_t value : row) {
            const auto v = static_cast<double>(value);
            if (!range) range = {v, v};
            range->first = std::min(range->first, v);
            range->second = std::max(range->second, v);
        }
    }
    SvgWriter svg(
        width, height,
        {{"class", "waerme"}, {"role", "img"}, {"aria-label", map.label}, {"data-werte", values}});
    svg.text({label_width + static_cast<double>(columns) * cell_width / 2, 16}, map.column_title,
             {{"text-anchor", "middle"}, {"class", "titel"}});
    svg.text({4, header - 8}, map.row_title, {{"class", "titel"}});
    for (std::size_t c = 0; c < map.column_labels.size(); ++c) {
        svg.text({label_width + (static_cast<double>(c) + 0.5) * cell_width, header - 8},
                 map.column_labels[c], {{"text-anchor", "middle"}});
    }
    // When all cells are equal the spread is 0, and each gets the middle shade instead of a
    // division by zero.
    const double low = range ? range->first : 0, spread = range ? range->second - low : 0;
    for (std::size_t r = 0; r < rows; ++r) {
        const double y = header + static_cast<double>(r) * cell_height;
        if (r < map.row_labels.size()) svg.text({4, y + 17}, map.row_labels[r]);
        for (std::size_t c = 0; c < map.values[r].size(); ++c) {
            const int64_t value = map.values[r][c];
            const double share = spread > 0 ? (static_cast<double>(value) - low) / spread : 0.5;
            // From a pale to a deep blue: the higher the value, the deeper.
            const auto channel = [share](int pale, int deep) {
                return static_cast<int>(std::lround(pale + (deep - pale) * share));
            };
            // Exactly "#", six hex digits and the closing null. As share lies between 0 and 1,
            // each channel stays between 8 and 252 and needs two digits; a share of 0.5 gives
            // #7c9ec8.
            char fill[8];
            std::snprintf(fill, sizeof fill, "#%02x%02x%02x", channel(240, 8), channel(246, 69),
                          channel(252, 148));
            const double x = label_width + static_cast<double>(c) * cell_width;
            const bool marked =
                static_cast<int>(r) == map.marked_row && static_cast<int>(c) == map.marked_column;
            const std::string title =
                (r < map.row_labels.size() ? map.row_labels[r] : std::string()) + " / " +
                (c < map.column_labels.size() ? map.column_labels[c] : std::string()) + ": " +
                german_number(value);
            svg.rect(x, y, cell_width - 2, cell_height - 2, {{"fill", fill}}, title);
            std::string text_class = share > 0.55 ? "hell" : "dunkel";
            if (marked) text_class += " best";
            svg.text({x + cell_width - 8, y + 17}, german_number(value),
                     {{"text-anchor", "end"}, {"class", text_class}});
        }
    }
    // The frame comes after all cells, since a neighbour drawn later could cover its edge. It
    // reaches one unit beyond the cell's rectangle on each side.
    if (map.marked_row >= 0 && map.marked_column >= 0 &&
        static_cast<std::size_t>(map.marked_row) < rows) {
        svg.rect(label_width + map.marked_column * cell_width - 1,
                 header + map.marked_row * cell_height - 1, cell_width, cell_height,
                 {{"class", "markiert"}});
    }
    return svg.finish();
}

}  // namespace kef
