/*
 * Builds an SVG picture as one growing string. The constructor writes the root's start tag, each
 * drawing method appends its element through open(), and finish() closes what is still open and
 * hands the string over. Elements therefore stand in call order, and in SVG later ones are painted
 * over earlier ones.
 */
#include "io/svg.h"

#include <cmath>
#include <cstdio>

#include "io/html.h"

namespace kef {

std::string svg_number(double value) {
    if (!std::isfinite(value)) return "0";
    // Rounded here and not by the format, so that halves go away from zero: 2.25 becomes 22.5,
    // then 23, and is written as 2.3, where printf would commonly round the exact tie to 2.2.
    const double tenths = std::round(value * 10.0);
    // Beyond this no picture of the report reaches; a larger value is cut to it, so the
    // text below never needs more than a few digits.
    constexpr double limit = 1e12;
    // The limit applies to tenths, so the largest number written is 100000000000. With sign and
    // decimal that is 15 characters, well within the buffer. A product that overflowed to infinity
    // is cut here too.
    const double bounded = std::fmax(-limit, std::fmin(limit, tenths));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", bounded / 10.0);
    std::string text(buffer);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    // A small negative value rounds to negative zero: -0.04 gives "-0.0", then "-0".
    if (text == "-0") text = "0";
    return text;
}

SvgWriter::SvgWriter(double width, double height, const SvgAttributes& attributes) {
    text_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + svg_number(width) + " " +
            svg_number(height) + "\"";
    for (const SvgAttribute& attribute : attributes) {
        text_ += ' ';
        text_ += attribute.name;
        text_ += "=\"";
        append_html_escaped(text_, attribute.value);
        text_ += '"';
    }
    text_ += '>';
}

// Leaves the start tag unfinished: the caller must append its end, with a slash for an element
// without content. Only the values are escaped; the tag and the attribute names are written as
// they stand.
void SvgWriter::open(std::string_view tag, const SvgAttributes& attributes) {
    text_ += '<';
    text_ += tag;
    for (const SvgAttribute& attribute : attributes) {
        text_ += ' ';
        text_ += attribute.name;
        text_ += "=\"";
        append_html_escaped(text_, attribute.value);
        text_ += '"';
    }
}

// Finishes the tag that open() began, so tag must be the same one. The tooltip is a child element,
// which is why a title needs a separate end tag.
void SvgWriter::close_with_title(std::string_view tag, std::string_view title) {
    if (title.empty()) {
        text_ += "/>";
        return;
    }
    text_ += "><title>";
    append_html_escaped(text_, title);
    text_ += "</title></";
    text_ += tag;
    text_ += '>';
}

void SvgWriter::line(SvgPoint from, SvgPoint to, const SvgAttributes& attributes) {
    SvgAttributes all = {{"x1", svg_number(from.x)},
                         {"y1", svg_number(from.y)},
                         {"x2", svg_number(to.x)},
                         {"y2", svg_number(to.y)}};
    // The caller's attributes follow the element's own and must not repeat one of their names,
    // since XML allows a name only once in an element.
    all.insert(all.end(), attributes.begin(), attributes.end());
    open("line", all);
    text_ += "/>";
}

void SvgWriter::rect(double x, double y, double width, double height,
                     const SvgAttributes& attributes, std::string_view title) {
    SvgAttributes all = {{"x", svg_number(x)},
                         {"y", svg_number(y)},
                         {"width", svg_number(width)},
                         {"height", svg_number(height)}};
    all.insert(all.end(), attributes.begin(), attributes.end());
    open("rect", all);
    close_with_title("rect", title);
}

void SvgWriter::circle(SvgPoint centre, double radius, const SvgAttributes& attributes,
                       std::string_view title) {
    SvgAttributes all = {
        {"cx", svg_number(centre.x)}, {"cy", svg_number(centre.y)}, {"r", svg_number(radius)}};
    all.insert(all.end(), attributes.begin(), attributes.end());
    open("circle", all);
    close_with_title("circle", title);
}

void SvgWriter::polyline(const std::vector<SvgPoint>& points, const SvgAttributes& attributes) {
    std::string list;
    for (const SvgPoint& point : points) {
        // A space goes between points only, giving "1,2 3,4.5"; without points the list stays
        // empty.
        if (!list.empty()) list += ' ';
        list += svg_number(point.x);
        list += ',';
        list += svg_number(point.y);
    }
    SvgAttributes all = {{"points", list}};
    all.insert(all.end(), attributes.begin(), attributes.end());
    open("polyline", all);
    text_ += "/>";
}

void SvgWriter::text(SvgPoint at, std::string_view utf8, const SvgAttributes& attributes) {
    SvgAttributes all = {{"x", svg_number(at.x)}, {"y", svg_number(at.y)}};
    all.insert(all.end(), attributes.begin(), attributes.end());
    open("text", all);
    text_ += '>';
    append_html_escaped(text_, utf8);
    text_ += "</text>";
}

void SvgWriter::begin_group(const SvgAttributes& attributes) {
    open("g", attributes);
    text_ += '>';
    ++open_groups_;
}

void SvgWriter::end_group() {
    // Keeps the count from going below zero and a stray end tag out of the picture.
    if (open_groups_ == 0) return;
    text_ += "</g>";
    --open_groups_;
}

std::string SvgWriter::finish() {
    // end_group() lowers the count, which ends the loop.
    while (open_groups_ > 0)
        end_group();
    text_ += "</svg>";
    std::string picture = std::move(text_);
    // A string moved from has an unspecified content, so it is emptied explicitly. The root's
    // start tag is not written again: another picture needs a new writer.
    text_.clear();
    return picture;
}

}  // namespace kef
