/*
 * Checks the comparison of a price with the two values, and the notes on input that isn't a plain
 * whole number. Notes and report go to separate outputs, so the tests can tell a refused
 * comparison, which leaves the report empty, from one that was made with a remark. The last test
 * calls percent_difference directly for the ends of the 32-bit range.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/capture.h"
#include "text/cp437.h"
#include "value_memory/memory.h"

namespace kef {
namespace {

// Returns what the command prints for the two given values. The other fields get amounts of their
// own, so a comparison against the wrong field would change the percentages.
std::string kauf(int32_t rv_value, int32_t gh_value, std::string_view rest) {
    ValueMemory memory;
    memory.current_result.rv_value = rv_value;
    memory.current_result.gh_value = gh_value;
    memory.current_result.money = 400;  // never compared, nor is the store
    memory.value_store.rv_value = 99;
    Notes none;
    return capture_output([&](Output& out) { kauf_command(memory, out, rest, none); });
}

TEST(Kauf, PriceAgainstRvAndGhValue) {
    struct Case {
        int32_t rv, gh;
        const char* rest;
        const char* want;
    };
    // A price beyond 32 bits is cut to the nearest end: 99999999999 becomes 2147483647, and
    // (2147483647 - 1200) * 100 / 1200 prints as 178956870.6. A price of 0 is still a price and
    // gives -100 %, whereas a missing one prints nothing, even where both values are 0.
    const Case cases[] = {
        {1200, 1500, " 1500\n", "Kaufpreis:    1500, RV-Diff:    25.0 %, GH-Diff:     0.0 %.\n"},
        {1200, 1500, " 900", "Kaufpreis:     900, RV-Diff:   -25.0 %, GH-Diff:   -40.0 %.\n"},
        {1200, 1500, " 1500 Euro\n",
         "Kaufpreis:    1500, RV-Diff:    25.0 %, GH-Diff:     0.0 %.\n"},
        {-500, 1000, " 1000", "Kaufpreis:    1000, RV-Diff:  -300.0 %, GH-Diff:     0.0 %.\n"},
        {3, 3, " 4", "Kaufpreis:       4, RV-Diff:    33.3 %, GH-Diff:    33.3 %.\n"},
        {1200, 1500, " 99999999999",
         "Kaufpreis: 2147483647, RV-Diff: 178956870.6 %, GH-Diff: 143165476.5 %.\n"},
        // The lowest price minus the value wraps in 32 bits to a large positive difference.
        {1200, 1500, " -99999999999",
         "Kaufpreis: -2147483648, RV-Diff: 178956870.7 %, GH-Diff: 143165476.5 %.\n"},
        {0, 0, " 1500",
         "Kaufpreis:    1500.\n"
         "RV-Wert = 0, RV-Diff ist nicht definiert.\n"
         "GH-Wert = 0, GH-Diff ist nicht definiert.\n"},
        {0, 2000, " 1000",
         "Kaufpreis:    1000, GH-Diff:   -50.0 %.\n"
         "RV-Wert = 0, RV-Diff ist nicht definiert.\n"},
        {1200, 0, " 0",
         "Kaufpreis:       0, RV-Diff:  -100.0 %.\n"
         "GH-Wert = 0, GH-Diff ist nicht definiert.\n"},
        {1200, 1500, "", ""},
        {1200, 1500, "\n", ""},
        {1200, 1500, " abc 1500", ""},
        {0, 0, " Euro", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, kauf(c.rv, c.gh, c.rest)) << c.rest;
}

// Without a price kauf writes nothing to its output; the note says what it did not take.
TEST(Kauf, WithoutAPriceANote) {
    const std::pair<const char*, const char*> cases[] = {
        {"\n", "Hinweis: kauf ohne Kaufpreis hat nichts verglichen.\n"},
        {" abc 1500\n", "Hinweis: `abc' ist kein Kaufpreis; kauf hat nichts verglichen.\n"},
        {" 1500\n", ""},
    };
    const ValueMemory memory;
    for (const auto& [rest, note] : cases) {
        Outcome outcome = Outcome::ok;
        std::string written;
        // rest is a structured binding; the init-capture gives the lambda a plain variable of its
        // own, which the inner lambda can then take by reference. The inner capture holds the
        // report, the outer one the notes.
        const std::string noted = capture_output([&, rest = rest](Output& err) {
            Notes notes(err);
            written = capture_output(
                [&](Output& out) { outcome = kauf_command(memory, out, rest, notes); });
        });
        EXPECT_EQ(note, noted) << rest;
        EXPECT_EQ(*note == '\0' ? Outcome::ok : Outcome::noted, outcome) << rest;
        // Report and note exclude each other here: a note means that no price was found, and then
        // not even the price line may appear.
        EXPECT_EQ(*note == '\0', !written.empty()) << rest;
    }
}

// What follows the price is not read; the note names it, and a full stop that looks like a
// thousands separator says why the price is 1.
TEST(Kauf, TextAfterThePriceGetsANote) {
    const std::pair<const char*, const char*> cases[] = {
        {" 1.500\n",
         "Hinweis: `.500' hinter dem Kaufpreis 1 wurde übergangen; ein Kaufpreis ist "
         "eine ganze Zahl ohne Punkt.\n"},
        {" 1500 Euro\r\n", "Hinweis: `Euro' hinter dem Kaufpreis 1500 wurde übergangen.\n"},
        {" 1500 \t\r\n", ""},
    };
    // The values in the memory don't matter, because the line with the price is printed whatever
    // they are.
    const ValueMemory memory;
    for (const auto& [rest, note] : cases) {
        Outcome outcome = Outcome::ok;
        std::string written;
        const std::string noted = capture_output([&, rest = rest](Output& err) {
            Notes notes(err);
            written = capture_output(
                [&](Output& out) { outcome = kauf_command(memory, out, rest, notes); });
        });
        EXPECT_EQ(note, cp437_to_utf8(noted)) << rest;
        // A note changes the outcome to noted even though the comparison was made, so noted
        // doesn't mean that nothing was printed.
        EXPECT_EQ(*note == '\0' ? Outcome::ok : Outcome::noted, outcome) << rest;
        // The comparison is made all the same.
        EXPECT_TRUE(written.starts_with("Kaufpreis:")) << rest;
    }
}

// The lowest value is written as -2147483647 - 1 because 2147483648 doesn't fit a 32-bit int, so
// the plain literal with a minus would have a wider type.
TEST(Kauf, DifferenceWrapsIn32Bits) {
    EXPECT_DOUBLE_EQ(25.0, percent_difference(1200, 1500));
    // 2147483647 - (-2147483648) wraps to -1.
    EXPECT_DOUBLE_EQ(-100.0 / -2147483648.0, percent_difference(-2147483647 - 1, 2147483647));
    // -2147483648 - 1 wraps to 2147483647.
    EXPECT_DOUBLE_EQ(214748364700.0, percent_difference(1, -2147483647 - 1));
}

}  // namespace
}  // namespace kef
