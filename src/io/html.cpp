/*
 * Turns text and numbers into pieces of an HTML page. The escaping decodes UTF-8 one code point at
 * a time and appends to the caller's string, so the result can stand in element text or a quoted
 * attribute. The number functions build on one another and give plain ASCII.
 */
#include "io/html.h"

#include "text/cp437.h"

namespace kef {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// True for a code point that may stand in an HTML document's text.
bool allowed_in_html(char32_t c) {
    if (c == '\t' || c == '\n') return true;
    // A carriage return is refused here too, as only tab and newline passed above.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c >= 0xFDD0 && c <= 0xFDEF) return false;  // noncharacters
    // The mask ignores the plane: 0x1FFFF & 0xFFFE is 0xFFFE, so the last two code points of every
    // plane are refused.
    return (c & 0xFFFE) != 0xFFFE;
}

}  // namespace

void append_html_escaped(std::string& out, std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const char32_t c = decode_utf8(utf8, pos);
        // An unmoved pos marks the failure; without the step below the loop would never end.
        if (pos == start) {  // no well-formed sequence: one byte goes
            out += replacement;
            ++pos;
            continue;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                if (allowed_in_html(c)) {
                    out.append(utf8.substr(start, pos - start));
                } else {
                    out += replacement;
                }
        }
    }
}

std::string html_escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    append_html_escaped(out, utf8);
    return out;
}

std::string german_number(int64_t value) {
    // The magnitude in unsigned arithmetic, where the lowest value has one too.
    uint64_t magnitude =
        value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    int in_group = 0;
    // Runs at least once, so 0 gives "0".
    do {
        // The dot waits for a fourth digit: 1234567 collects as "765.432.1", reversed to
        // "1.234.567", while 123 gets none.
        if (in_group == 3) {
            digits.push_back('.');
            in_group = 0;
        }
        digits.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++in_group;
    } while (magnitude > 0);
    if (value < 0) digits.push_back('-');
    return std::string(digits.rbegin(), digits.rend());
}

std::string german_change(int64_t change) {
    return change > 0 ? "+" + german_number(change) : german_number(change);
}

}  // namespace kef
