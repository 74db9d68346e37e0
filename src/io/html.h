// Text for the HTML report: escaping, so that any name reaches the page as text and never as
// markup, and numbers as German readers write them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kef {

// Appends the UTF-8 text to out as HTML text or as the value of a quoted attribute: "&", "<",
// ">", '"' and "'" become references; a byte that is no well-formed UTF-8, a control character
// other than tab and line feed, and a character that HTML forbids in a document (U+FFFE,
// U+FFFF and their kind) become U+FFFD, so the page stays valid whatever a name holds.
void append_html_escaped(std::string& out, std::string_view utf8);
std::string html_escaped(std::string_view utf8);

// A whole number with a full stop between groups of three digits: "1.234.567", "-1.234", "0".
std::string german_number(int64_t value);
// The same with its sign always written ("+1.234", "-56", "0" without one), for a change.
std::string german_change(int64_t change);

}  // namespace kef
