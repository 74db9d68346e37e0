/*
 * Compares numbers and whole pictures with their exact text, so a change in attribute order,
 * spacing or rounding shows up here.
 */
#include "io/svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kef {
namespace {

TEST(Svg, NumbersWithAtMostOneDecimal) {
    struct Case {
        double value;
        std::string_view text;
    };
    // The rows cover rounding away from zero (-3.26 to -3.3), the dropped ".0", the lost sign of a
    // negative zero, the cut of huge values and the 0 for values that are not finite.
    const Case cases[] = {
        {0, "0"},
        {12, "12"},
        {12.5, "12.5"},
        {12.04, "12"},
        {-3.26, "-3.3"},
        {-0.04, "0"},
        {1e15, "100000000000"},
        {std::nan(""), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, svg_number(c.value)) << c.value;
}

TEST(Svg, ElementsInOrderWithTextAndAttributesEscaped) {
    SvgWriter svg(100, 40.5, {{"class", "klein"}, {"aria-label", "<b>\"Kobra\"</b>"}});
    svg.begin_group({{"class", "rv"}});
    // 2.25 lies exactly between two tenths and is expected as 2.3.
    svg.line({0, 1}, {2.25, 3}, {{"class", "gitter"}});
    svg.polyline({{1, 2}, {3, 4.5}});
    // The empty attribute list is only there to reach the title, which turns the circle into an
    // element with content; the rectangle below has no title and closes itself.
    svg.circle({5, 6}, 2, {}, "Stand 1: <1.234>");
    svg.rect(1, 2, 3, 4, {{"fill", "#102030"}});
    svg.text({7, 8}, "Müller & <script>", {{"text-anchor", "end"}});
    // The group left open is closed with the picture.
    EXPECT_EQ(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 40.5\" class=\"klein\" "
        "aria-label=\"&lt;b&gt;&quot;Kobra&quot;&lt;/b&gt;\">"
        "<g class=\"rv\">"
        "<line x1=\"0\" y1=\"1\" x2=\"2.3\" y2=\"3\" class=\"gitter\"/>"
        "<polyline points=\"1,2 3,4.5\"/>"
        "<circle cx=\"5\" cy=\"6\" r=\"2\"><title>Stand 1: &lt;1.234&gt;</title></circle>"
        "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"#102030\"/>"
        "<text x=\"7\" y=\"8\" text-anchor=\"end\">Müller &amp; &lt;script&gt;</text>"
        "</g></svg>",
        svg.finish());
}

TEST(Svg, AnEndWithoutAGroupChangesNothing) {
    SvgWriter svg(1, 1);
    // No group is open, so neither an end tag nor a negative count may result.
    svg.end_group();
    EXPECT_EQ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1 1\"></svg>", svg.finish());
}

}  // namespace
}  // namespace kef
