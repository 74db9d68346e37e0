// A small writer of SVG pictures, for the charts of the HTML report: elements appended in
// order to one picture, coordinates in the picture's own units, which its viewBox scales to the
// room the page gives it. Every text and every attribute value is escaped, so a name drawn
// into a chart stays text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kef {

// One attribute of an element: its name (fixed text of the program) and its value (UTF-8,
// escaped when written).
struct SvgAttribute {
    std::string_view name;
    std::string value;
};
using SvgAttributes = std::vector<SvgAttribute>;

struct SvgPoint {
    double x = 0;
    double y = 0;
};

// A coordinate as the picture writes it: rounded to one decimal, without a trailing ".0"
// ("12", "12.5", "-3"); a value that is no finite number is written as 0.
std::string svg_number(double value);

class SvgWriter {
  public:
    // A picture of width by height units; attributes go to its <svg> element (a class, a
    // label for readers that do not see it).
    SvgWriter(double width, double height, const SvgAttributes& attributes = {});

    void line(SvgPoint from, SvgPoint to, const SvgAttributes& attributes = {});
    // A rectangle; title, when not empty, is the tooltip that a pointer over it shows.
    void rect(double x, double y, double width, double height, const SvgAttributes& attributes = {},
              std::string_view title = {});
    void circle(SvgPoint centre, double radius, const SvgAttributes& attributes = {},
                std::string_view title = {});
    void polyline(const std::vector<SvgPoint>& points, const SvgAttributes& attributes = {});
    // A line of text (UTF-8) whose base line begins at (x, y), or is centred or ends there
    // as the attribute text-anchor says.
    void text(SvgPoint at, std::string_view utf8, const SvgAttributes& attributes = {});
    // A group of the elements up to the matching end_group.
    void begin_group(const SvgAttributes& attributes);
    void end_group();

    // The whole picture, its open groups closed. The writer is empty afterwards.
    std::string finish();

  private:
    void open(std::string_view tag, const SvgAttributes& attributes);
    void close_with_title(std::string_view tag, std::string_view title);

    std::string text_;
    int open_groups_ = 0;
};

}  // namespace kef
