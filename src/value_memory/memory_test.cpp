/*
 * Drives `memory_command` with the text behind the command word and compares the captured output,
 * the outcome and the memory's fields with expected values. Most tests fill `current_result`
 * through `set_current_result`, move it into `value_store` with "+" or "-", and then read the
 * store directly or through "=". Because the store keeps what earlier commands did, a list of
 * commands must run in order on one `ValueMemory`, and each table row starts with a fresh one.
 * Expected screens are held in CP437, while expected notes are UTF-8 and are compared after
 * conversion.
 */
#include "value_memory/memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/capture.h"
#include "text/cp437.h"

namespace kef {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in kef itself and not in
// the unnamed namespace below. The numbers come in declaration order, the same order as in the
// braces of the expected values.
void PrintTo(const ValueSummary& s, std::ostream* os) {
    *os << '{' << s.swp_points << ' ' << s.swp_money << ' ' << s.twp_gain_points << ' '
        << s.twp_gain_money << ' ' << s.twp_loss_points << ' ' << s.twp_loss_money << ' '
        << s.nl_proceeds << ' ' << s.money << ' ' << s.nl_value << ' ' << s.gh_value << ' '
        << s.rv_value << '}';
}

namespace {

// Returns only what the command wrote to out; the outcome is dropped, so a test that needs it
// calls `memory_command` itself.
std::string run(ValueMemory& memory, std::string_view rest) {
    Notes none;
    return capture_output([&](Output& out) { memory_command(memory, out, rest, none); });
}

// A result with TWP points above 0, as a `wert` leaves it.
ValueMemory with_result() {
    ValueMemory memory;
    // The 150 is in hundredths, so it means 1.5 TWP points; 200 is the money that goes with them.
    set_current_result(memory, 900, 1100, CareerSummary{3, 1000, 150, 200, 300, 1500});
    return memory;
}

// The label is put in front by each test and fills eight characters, hence the blank in "Aktuell
// ". The suffix _cp on one piece applies to the whole joined literal.
const std::string empty_lines_after_label =
    "\t NL-Wert GH-Wert RV-Wert    Geld\n"
    "kKj:    \t       0       0       0       0\n"
    "        \t     SWP    +TWP    -TWP NL-Erlös\n"_cp
    "WP:     \t       0     0.0     0.0\n"
    "kKj:    \t       0       0       0       0\n";

TEST(Memory, AtStartShowsZeroAktuellAndSpeicher) {
    ValueMemory memory;
    // Blanks and line ends alone count as no operator, so they show "Aktuell" as an empty rest
    // does.
    for (const char* rest : {"", "\n", " \t\r\n"}) {
        EXPECT_EQ("Aktuell " + empty_lines_after_label, run(memory, rest)) << rest;
    }
    // The x is not read, but it does not keep the store from being shown.
    for (const char* rest : {" =\n", "=", " = x\n"}) {
        EXPECT_EQ("Speicher" + empty_lines_after_label, run(memory, rest)) << rest;
    }
}

TEST(Memory, ShowsValuesWithMoneyAddedAndTwpInHundredths) {
    ValueMemory memory = with_result();
    run(memory, "+");
    run(memory, "+ 50");
    // Set directly, because the result has its TWP under gain and would leave this column at 0.
    // The -1234 hundredths are shown as -12.3.
    memory.value_store.twp_loss_points = -1234;
    // The 50 is added to each of the three values on display, 900 + 50 = 950 for NL, and also
    // stands alone under Geld.
    EXPECT_EQ(
        "Speicher\t NL-Wert GH-Wert RV-Wert    Geld\n"
        "kKj:    \t     950    1150    1550      50\n"
        "        \t     SWP    +TWP    -TWP NL-Erlös\n"_cp
        "WP:     \t       3     1.5   -12.3\n"
        "kKj:    \t    1000     200       0     300\n",
        run(memory, "="));
}

TEST(Memory, CurrentResultPutsTwpUnderGainOnlyAbove0) {
    struct Case {
        int16_t twp_points;
        ValueSummary want;
    };
    // At 0 points the money of 200 still goes to the loss side, and negative points keep their
    // sign there.
    const Case cases[] = {
        {150, {3, 1000, 150, 200, 0, 0, 300, 0, 900, 1100, 1500}},
        {0, {3, 1000, 0, 0, 0, 200, 300, 0, 900, 1100, 1500}},
        {-40, {3, 1000, 0, 0, -40, 200, 300, 0, 900, 1100, 1500}},
    };
    for (const Case& c : cases) {
        ValueMemory memory;
        memory.current_result.money = 77;  // a valuation result never carries money
        set_current_result(memory, 900, 1100, CareerSummary{3, 1000, c.twp_points, 200, 300, 1500});
        EXPECT_EQ(c.want, memory.current_result) << c.twp_points;
    }
}

TEST(Memory, StoreChangesWithResultOrAmount) {
    const ValueSummary result = with_result().current_result;
    const ValueSummary twice = {6, 2000, 300, 400, 0, 0, 600, 0, 1800, 2200, 3000};
    const ValueSummary none = {};
    const auto money = [](int64_t amount) {
        ValueSummary s;
        s.money = amount;
        return s;
    };
    struct Case {
        std::vector<const char*> commands;
        ValueSummary want;
    };
    // A "+" or "-" without a readable number moves the whole result, while "+0" is an amount and
    // leaves the store empty. Amounts are clamped to 32 bits before they are applied:
    // "-99999999999" takes away 2147483647, whereas "'-99999999999" sets -2147483648, and the "-1"
    // after it gives -2147483649 in the 64-bit field.
    const Case cases[] = {
        {{"+", "+"}, twice},
        {{" +\n", "+", "-"}, result},
        {{"-"}, {-3, -1000, -150, -200, 0, 0, -300, 0, -900, -1100, -1500}},
        {{"+0"}, none},
        {{"+ 250\n"}, money(250)},
        {{"- 250"}, money(-250)},
        {{"+12 Euro", "-2x"}, money(10)},
        {{"+", "' 1000"}, money(1000)},
        {{"+", "'"}, none},
        {{"+", "'abc"}, none},
        {{"' -7"}, money(-7)},
        {{"+99999999999"}, money(2147483647)},
        {{"-99999999999"}, money(-2147483647)},
        {{"'-99999999999", "-1"}, money(-2147483649)},
        {{"' 2147483647", "+1"}, money(2147483648)},
    };
    for (const Case& c : cases) {
        ValueMemory memory = with_result();
        // Commands that change the store print nothing.
        for (const char* command : c.commands)
            EXPECT_EQ("", run(memory, command)) << command;
        EXPECT_EQ(c.want, memory.value_store) << c.commands.back();
        // The store commands must leave the last result as it was, or a second "+" would add
        // something else.
        EXPECT_EQ(result, memory.current_result);
    }
}

// Sums of many results go beyond 16-bit points and 32-bit money and are shown whole, in the
// formats of the values they sum.
TEST(Memory, SumsOfManyResultsDoNotWrap) {
    ValueMemory memory;
    set_current_result(memory, 2000000000, 2000000000,
                       CareerSummary{30000, 2000000000, 30000, 2000000000, 2000000000, 2000000000});
    for (int i = 0; i < 7; ++i)
        run(memory, "+");
    run(memory, "+ 2000000000");
    // Seven results give 7 * 2000000000 = 14000000000, and the money makes the shown values
    // 16000000000. The points are 7 * 30000 = 210000, which as hundredths read 2100.0. Numbers
    // wider than their column push the line out and keep a blank between them.
    EXPECT_EQ(
        "Speicher\t NL-Wert GH-Wert RV-Wert    Geld\n"
        "kKj:    \t 16000000000 16000000000 16000000000 2000000000\n"
        "        \t     SWP    +TWP    -TWP NL-Erlös\n"_cp
        "WP:     \t  210000  2100.0     0.0\n"
        "kKj:    \t 14000000000 14000000000       0 14000000000\n",
        run(memory, "="));
    EXPECT_EQ("  16000000000  16000000000\n", run(memory, "= -NR"));
    // Fourteen subtractions from seven additions leave minus seven results. The 2000000000 in
    // `money` does not enter `rv_value`, since it is added only for display.
    for (int i = 0; i < 14; ++i)
        run(memory, "-");
    EXPECT_EQ(-7 * 30000, memory.value_store.swp_points);
    EXPECT_EQ(-14000000000, memory.value_store.rv_value);

    // The amounts are read as 32-bit numbers; their sum is not.
    ValueMemory amounts;
    run(amounts, "+ 2000000000");
    run(amounts, "+ 2000000000");
    EXPECT_EQ("  4000000000\n", run(amounts, "= -N"));
}

TEST(Memory, ChosenValuesOfTheStoreOnOneLine) {
    ValueMemory memory;
    run(memory, "' 1000");
    // The three values are 0 themselves, so each shows just the money.
    EXPECT_EQ("     1000     1000     1000\n", run(memory, "= -NGR"));
    // Money 10 with NL 100, GH 200 and RV 300, so that each shown number tells which value it came
    // from.
    memory.value_store = {0, 0, 0, 0, 0, 0, 0, 10, 100, 200, 300};
    struct Case {
        const char* rest;
        const char* want;
    };
    // The output order is N, G, R whatever the order typed, and a repeated letter counts once.
    // Reading stops at the first other character, so "-NxR" shows N alone. If no letter was read,
    // not even a line end is written.
    const Case cases[] = {
        {"= -RN", "      110      310\n"},
        {"= -GNRRG\n", "      110      210      310\n"},
        {"=-N", "      110\n"},
        {" =  \t-G x", "      210\n"},
        {"= -NxR", "      110\n"},
        {"= -n", ""},
        {"= -x", ""},
        {"= -", ""},
        {"= -\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, run(memory, c.rest)) << c.rest;
}

TEST(Memory, UnknownOperatorIsNamedAndChangesNothing) {
    ValueMemory memory = with_result();
    const ValueMemory before = memory;
    EXPECT_EQ("`x': kein `memory'-Operator\n", run(memory, " x 100\n"));
    EXPECT_EQ("`*': kein `memory'-Operator\n", run(memory, "*"));
    // The first character that is not blank is taken as the operator, so an amount without one is
    // reported by its first digit.
    EXPECT_EQ("`1': kein `memory'-Operator\n", run(memory, "1000"));
    EXPECT_EQ(before.value_store, memory.value_store);
    EXPECT_EQ(before.current_result, memory.current_result);
}

// Every word that memory does not read gets a note; the store changes as it does without one.
TEST(Memory, WordsNotReadGetANote) {
    // The first text is the input, the second the one note expected, empty for none. In "- abc"
    // the word is no amount, so the command acts like a bare "-".
    const std::pair<const char*, const char*> cases[] = {
        {"+ 100 Euro\n", "`Euro' hinter dem Betrag von `memory +' wurde übergangen."},
        {"- abc\n",
         "`abc' ist kein Betrag und wurde übergangen; `memory -' zieht das letzte "
         "Ergebnis vom Speicher ab."},
        {"' 5 x", "`x' hinter dem Betrag von `memory '' wurde übergangen."},
        {"= Speicher\n", "`Speicher' hinter `memory =' wurde übergangen."},
        {"= -NGx\n",
         "`x' hinter `-NG' wurde übergangen: `memory = -' liest nur die Buchstaben "
         "N, G und R, groß geschrieben."},
        {"= -\n", "`memory = -' ohne N, G oder R hat nichts gezeigt."},
        {"+\n", ""},
        {"= -NR \r\n", ""},
    };
    for (const auto& [rest, note] : cases) {
        ValueMemory memory = with_result();
        // A copy taken before the command runs, to repeat it through `run` and compare both output
        // and store.
        ValueMemory quiet = memory;
        Outcome outcome = Outcome::ok;
        std::string written;
        // The outer capture collects the notes and the inner one the normal output, which keeps
        // the two streams apart. The init capture gives the lambda a variable of its own in place
        // of the structured binding.
        const std::string noted = capture_output([&, rest = rest](Output& err) {
            Notes notes(err);
            written = capture_output(
                [&](Output& out) { outcome = memory_command(memory, out, rest, notes); });
        });
        const std::string want = *note == '\0' ? "" : "Hinweis: " + std::string(note) + "\n";
        EXPECT_EQ(want, cp437_to_utf8(noted)) << rest;
        // The outcome is `noted` exactly when a note is expected, even though the command has been
        // carried out.
        EXPECT_EQ(*note == '\0' ? Outcome::ok : Outcome::noted, outcome) << rest;
        EXPECT_EQ(run(quiet, rest), written) << rest;
        EXPECT_EQ(quiet.value_store, memory.value_store) << rest;
    }
}

}  // namespace
}  // namespace kef
