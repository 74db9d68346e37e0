/*
 * Checks the charts by reading the finished SVG text back. Small regex helpers pull out attributes
 * and polylines, and Scale turns y coordinates into values again, so the tests compare the drawn
 * picture with the input and not with fixed coordinates. The helpers depend on the order in which
 * attributes are written.
 */
#include "io/charts.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace kef {
namespace {

TEST(Charts, ScaleTakesRoundStepsAroundEveryValue) {
    struct Case {
        double least, greatest;
        ChartScale want;
    };
    const Case cases[] = {
        {0, 100, {0, 100, 50}},
        {1088, 4297, {1000, 5000, 1000}},
        {-210, 390, {-400, 400, 200}},
        {7, 7, {6, 8, 1}},  // one value gets a range of its own
        {12000, 12000, {10000, 14000, 1000}},
        {0.2, 0.4, {0, 1, 1}},  // values in whole numbers: no step below 1
    };
    // Besides the exact scale, each case checks that the axis encloses both values, since a point
    // outside it would be drawn off the plot.
    for (const Case& c : cases) {
        const ChartScale scale = chart_scale(c.least, c.greatest);
        EXPECT_EQ(c.want.low, scale.low) << c.least << " " << c.greatest;
        EXPECT_EQ(c.want.high, scale.high) << c.least << " " << c.greatest;
        EXPECT_EQ(c.want.step, scale.step) << c.least << " " << c.greatest;
        EXPECT_LE(scale.low, c.least);
        EXPECT_GE(scale.high, c.greatest);
    }
}

// Returns the first match in the whole text, still escaped as it stands in the SVG. The name goes
// into the pattern as it is, so it must hold no regex characters. A missing attribute yields
// "(none)", which shows up in the failed comparison.
std::string attribute(const std::string& svg, const std::string& name) {
    std::smatch found;
    const std::regex pattern(name + "=\"([^\"]*)\"");
    return std::regex_search(svg, found, pattern) ? found[1].str() : "(none)";
}

struct Scale {
    double low, high, bottom, top;
    // The inverse of the axis formula in the drawing code. With 900 to 1500 between bottom 36 and
    // top 4, y = 20 gives 900 + 16 / 32 * 600 = 1200.
    double value_at(double y) const { return low + (bottom - y) / (bottom - top) * (high - low); }
};

Scale scale_of(const std::string& svg) {
    std::istringstream text(attribute(svg, "data-skala"));
    // Starts from zeros, so an attribute that cannot be read leaves no field uninitialised.
    Scale scale{};
    text >> scale.low >> scale.high >> scale.bottom >> scale.top;
    return scale;
}

// The points of every polyline, line by line.
std::vector<std::vector<std::pair<double, double>>> lines_of(const std::string& svg) {
    std::vector<std::vector<std::pair<double, double>>> lines;
    // The class must follow directly after the points for a line to be found.
    const std::regex pattern("<polyline points=\"([^\"]*)\" class=\"linie\"");
    // The iterator refers to both svg and pattern, so both must outlive the loop.
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), pattern);
         it != std::sregex_iterator(); ++it) {
        std::istringstream points((*it)[1].str());
        std::vector<std::pair<double, double>> line;
        double x, y;
        char comma;
        // Reads pairs of the form "x,y": the comma goes into a character of its own, and the
        // spaces between pairs are skipped by the stream.
        while (points >> x >> comma >> y)
            line.emplace_back(x, y);
        lines.push_back(line);
    }
    return lines;
}

TEST(Charts, SmallChartDrawsEachRunOfValuesWhereItsScaleSays) {
    // A gap after the second value; the last value stands alone after another gap.
    const std::vector<std::optional<int64_t>> values = {1200, 1500,         std::nullopt, 900,
                                                        1000, std::nullopt, 1300};
    const std::string svg = small_line_chart_svg("RV-Wert von <Kobra>", values);
    EXPECT_EQ("RV-Wert von &lt;Kobra&gt;", attribute(svg, "aria-label"));
    const Scale scale = scale_of(svg);
    EXPECT_EQ(900, scale.low);
    EXPECT_EQ(1500, scale.high);
    const auto lines = lines_of(svg);
    // Seven values with two gaps make three runs, but the last holds one value and gives no
    // polyline.
    ASSERT_EQ(2u, lines.size());
    const std::vector<int64_t> first = {1200, 1500}, second = {900, 1000};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& line = i == 0 ? first : second;
        ASSERT_EQ(line.size(), lines[i].size());
        for (std::size_t p = 0; p < line.size(); ++p)
            EXPECT_NEAR(static_cast<double>(line[p]), scale.value_at(lines[i][p].second), 2.0);
    }
    // The gap keeps its width: the first line ends at index 1 and the second starts at index 3.
    EXPECT_LT(lines[0].back().first, lines[1].front().first);
    // The lone value is a dot, at its height.
    std::smatch dot;
    // The first circle is the only one, because the small chart passes no titles and so draws dots
    // for lone values alone.
    ASSERT_TRUE(std::regex_search(svg, dot, std::regex("<circle cx=\"[^\"]*\" cy=\"([^\"]*)\"")));
    EXPECT_NEAR(1300, scale.value_at(std::stod(dot[1].str())), 2.0);
}

TEST(Charts, LineChartKeepsItsValuesWithTooltipsAndEscapedLabels) {
    LineChart chart;
    chart.label = "Summen";
    chart.x_labels = {"Stand 1", "Stand 2", "Stand <3>"};
    chart.series = {{"RV-Summe", "rv", {2912, std::nullopt, 3042}},
                    {"GH & NL", "gh", {4297, 4336, 4400}}};
    const std::string svg = line_chart_svg(chart);
    EXPECT_EQ("2912 - 3042 | 4297 4336 4400", attribute(svg, "data-werte"));
    // This tooltip can only come from the second series, as the first has a gap at that point.
    EXPECT_NE(std::string::npos, svg.find("<title>Stand 2: 4.336</title>"));
    EXPECT_NE(std::string::npos, svg.find("<title>Stand &lt;3&gt;: 3.042</title>"));
    EXPECT_NE(std::string::npos, svg.find(">GH &amp; NL</text>"));
    // The RV series has two lone values, no line; the other one line through all three.
    const auto lines = lines_of(svg);
    ASSERT_EQ(1u, lines.size());
    const Scale scale = scale_of(svg);
    const int64_t want[] = {4297, 4336, 4400};
    // The axis runs from 2500 to 4500 over 236 units, about 8.5 per unit, so 5 allows a little
    // over half a unit.
    for (std::size_t p = 0; p < 3; ++p)
        EXPECT_NEAR(static_cast<double>(want[p]), scale.value_at(lines[0][p].second), 5.0);
}

// Covers the paths without a range: the default scale, the small chart's 0 to 1 and a heat map
// without rows or a marked cell.
TEST(Charts, ChartsOfNoValuesAreStillPictures) {
    EXPECT_NE(std::string::npos, line_chart_svg(LineChart{}).find("</svg>"));
    EXPECT_NE(std::string::npos, small_line_chart_svg("", {std::nullopt}).find("</svg>"));
    EXPECT_NE(std::string::npos, heat_map_svg(HeatMap{}).find("</svg>"));
}

TEST(Charts, HeatMapMarksTheBestCellAndShadesByValue) {
    HeatMap map;
    map.row_labels = {"nie", "II"};
    map.column_labels = {"II", "III", "nie"};
    map.values = {{100, -210, 50}, {390, 0, 1234}};
    // Row and column count from 0, so this is the cell with 1234, which is also the highest value.
    map.marked_row = 1;
    map.marked_column = 2;
    const std::string svg = heat_map_svg(map);
    EXPECT_EQ("100 -210 50 | 390 0 1234", attribute(svg, "data-werte"));
    // The lowest value is the palest, the highest the deepest; only the best is bold.
    EXPECT_NE(std::string::npos, svg.find("fill=\"#f0f6fc\"><title>nie / III: -210</title>"));
    // A share of 1 gives the channels 8, 69 and 148, in hex 08, 45 and 94.
    EXPECT_NE(std::string::npos, svg.find("fill=\"#084594\"><title>II / nie: 1.234</title>"));
    EXPECT_NE(std::string::npos, svg.find("class=\"hell best\">1.234</text>"));
    // First and last occurrence are the same, so the word stands in the picture exactly once.
    EXPECT_EQ(svg.find("best"), svg.rfind("best"));
    // The frame lies over the marked cell: column 2 of row 1.
    std::smatch frame;
    // The part before the class cannot cross a ">", so the match stays within one tag and passes
    // over the cells' own rectangles.
    ASSERT_TRUE(std::regex_search(
        svg, frame, std::regex("<rect x=\"([^\"]*)\" y=\"([^\"]*)\"[^>]*class=\"markiert\"")));
    EXPECT_EQ("203", frame[1].str());  // 84 + 2 * 60 - 1
    EXPECT_EQ("69", frame[2].str());   // 44 + 1 * 26 - 1
}

}  // namespace
}  // namespace kef
