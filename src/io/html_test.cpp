/*
 * Checks the escaping and the number forms of the HTML report against tables of inputs with their
 * exact results. Both loops go on after a mismatch, since EXPECT_EQ does not end a test, and the
 * value streamed after it tells which row failed.
 */
#include "io/html.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kef {
namespace {

// Escaping is not idempotent: the row whose text already holds a reference has its ampersand
// escaped again, so a text must be escaped exactly once on its way to the page.
TEST(Html, EscapesMarkupAndKeepsTheTextValid) {
    struct Case {
        std::string_view text;
        std::string_view want;
    };
    const Case cases[] = {
        {"Müller", "Müller"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a & b", "a &amp; b"},
        {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
        {"O'Neil", "O&#39;Neil"},
        {"&amp;", "&amp;amp;"},
        {"Tab\tund\nZeile", "Tab\tund\nZeile"},
        // Control characters, a lone continuation byte, a cut sequence and noncharacters.
        {"a\x01"
         "b\x7F"
         "c",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"
         "c"},
        {"\x80", "\xEF\xBF\xBD"},
        {"\xC3", "\xEF\xBF\xBD"},
        {"x\xEF\xBF\xBEy", "x\xEF\xBF\xBDy"},
        {"\xC2\x85", "\xEF\xBF\xBD"},  // U+0085, a C1 control
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, html_escaped(c.text)) << c.text;
}

TEST(Html, NumbersInTheGermanForm) {
    struct Case {
        int64_t value;
        std::string_view number;
        std::string_view change;
    };
    // Six digits fill two groups exactly, so -100000 shows that no full stop follows the sign. The
    // smallest int64_t has no positive counterpart in its type, so its row catches a conversion
    // that merely negates the value.
    const Case cases[] = {
        {0, "0", "0"},
        {7, "7", "+7"},
        {999, "999", "+999"},
        {1000, "1.000", "+1.000"},
        {-1234, "-1.234", "-1.234"},
        {1234567, "1.234.567", "+1.234.567"},
        {-100000, "-100.000", "-100.000"},
        {std::numeric_limits<int64_t>::min(), "-9.223.372.036.854.775.808",
         "-9.223.372.036.854.775.808"},
        {std::numeric_limits<int64_t>::max(), "9.223.372.036.854.775.807",
         "+9.223.372.036.854.775.807"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.number, german_number(c.value)) << c.value;
        EXPECT_EQ(c.change, german_change(c.value)) << c.value;
    }
}

}  // namespace
}  // namespace kef
