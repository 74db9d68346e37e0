/*
 * Checks how the text behind a command word is divided into option letters, the words they take,
 * operands and a refused character. The tests parse short lines against one constant table and
 * compare what the result's queries give; the last hands such results on to the two refusal
 * functions and compares the text they print. Nothing but that table is shared, so the tests run
 * in any order.
 */
#include "text/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/capture.h"

namespace kef {
namespace {

// One letter for each kind of OptionWord. The cases need 'q', 'x', 'y' and 'z' to stay out of it,
// as they expect these to be refused.
constexpr CommandOption table[] = {
    {'a', OptionWord::none, "alle"},
    {'f', OptionWord::required, "Datei"},
    {'s', OptionWord::optional, "Speicher"},
};

TEST(Options, AWordBelongsToTheFirstLetterBeforeItThatWaitsForOne) {
    struct Case {
        const char* text;
        const char* f_word;
        const char* s_word;
        char refused;
    };
    // A word is taken only by a letter before it, so "x -f" refuses 'x'. A repeated letter still
    // takes one word: "-f -f x y" gives x to f and refuses 'y'. Of several refusals the first
    // stays, 'z' in "-az -q".
    const Case cases[] = {
        {"-f x", "x", "", '\0'}, {"-fs x y", "x", "y", '\0'}, {"-s -f x y", "y", "x", '\0'},
        {"x -f", "", "", 'x'},   {"-f x y", "x", "", 'y'},    {"-f -f x y", "x", "", 'y'},
        {"-az -q", "", "", 'z'}, {"-a\x84", "", "", '\x84'},  {"-", "", "", '\0'},
    };
    for (const Case& c : cases) {
        const GivenOptions given = parse_options(table, LineText::as_is(c.text));
        EXPECT_EQ(c.refused, given.refused()) << c.text;
        EXPECT_EQ(c.f_word, given.word('f').text()) << c.text;
        EXPECT_EQ(c.s_word, given.word('s').text()) << c.text;
    }
}

// Words that no letter takes are the operands while the command takes more; a quoted one
// holds its blanks and is the text between its quotes.
TEST(Options, WordsThatNoLetterTakesAreTheOperands) {
    constexpr CommandSyntax two_names{table, {2, "Name"}};
    struct Case {
        const char* text;
        std::vector<std::string> operands;
        const char* f_word;
        char refused;
    };
    // Only the quote that opened an operand closes it, so 'B' keeps its quotes inside "; text
    // right behind the closing quote starts a new operand. Without a closing quote the opening one
    // is plain text and the blank separates again. A refused letter does not end the parse: "-q a"
    // still yields a.
    const Case cases[] = {
        {"a b", {"a", "b"}, "", '\0'},
        {"a b c", {"a", "b"}, "", 'c'},
        {"-f x a", {"a"}, "x", '\0'},
        {"a -f x", {"a"}, "x", '\0'},
        {"'Hans Meier' -f x", {"Hans Meier"}, "x", '\0'},
        {"\"A 'B'\" 'C'", {"A 'B'", "C"}, "", '\0'},
        {"'A'B", {"A", "B"}, "", '\0'},
        {"'' x", {"", "x"}, "", '\0'},
        {"'offen x", {"'offen", "x"}, "", '\0'},
        {"-q a", {"a"}, "", 'q'},
    };
    for (const Case& c : cases) {
        const GivenOptions given = parse_options(two_names, LineText::as_is(c.text));
        std::vector<std::string> operands;
        for (const LineText& operand : given.operands())
            operands.emplace_back(operand.text());
        EXPECT_EQ(c.operands, operands) << c.text;
        EXPECT_EQ(c.f_word, given.word('f').text()) << c.text;
        EXPECT_EQ(c.refused, given.refused()) << c.text;
    }
    const DecodedLine line{"'M\x84rz ?'", "'März 北'"};
    const GivenOptions typed = parse_options(two_names, LineText(line));
    // Asserted, as the next line reads the first element.
    ASSERT_EQ(1u, typed.operands().size());
    EXPECT_EQ("März 北", typed.operands()[0].host());
}

TEST(Options, TheLastOfSeveralLettersAndHowManyWereGiven) {
    // The order goes by the last mention: s has 1, then 4 after a (2) and f (3), yet counts once.
    const GivenOptions given = parse_options(table, LineText::as_is("-sa -f x -s"));
    EXPECT_EQ('s', given.last_of("as"));
    EXPECT_EQ('f', given.last_of("af"));
    EXPECT_EQ(3, given.count_of("afs"));
    EXPECT_EQ('\0', parse_options(table, LineText::as_is("")).last_of("afs"));
}

TEST(Options, AWordKeepsTheSpellingItWasTypedIn) {
    const DecodedLine line{"-f M\x84rz ?", "-f März 北"};
    const GivenOptions given = parse_options(table, LineText(line));
    EXPECT_EQ("M\x84rz", given.word('f').text());
    EXPECT_EQ("März", given.word('f').host());
    // The refused character comes from the first spelling, where 北 is '?'.
    EXPECT_EQ('?', given.refused());
}

TEST(Options, OneMessageForWhatIsNoOptionAndForAMissingFileName) {
    std::string text = capture_output([](Output& out) {
        EXPECT_EQ(Outcome::refused,
                  refuse_unknown_option(parse_options(table, LineText::as_is("-x")), "liste", out));
        EXPECT_EQ(Outcome::refused,
                  refuse_missing_word(parse_options(table, LineText::as_is("-f")), table, out));
        // A missing optional word adds no line to the text.
        EXPECT_EQ(Outcome::ok,
                  refuse_missing_word(parse_options(table, LineText::as_is("-s")), table, out));
        EXPECT_EQ(Outcome::ok,
                  refuse_unknown_option(parse_options(table, LineText::as_is("-a")), "liste", out));
    });
    EXPECT_EQ("`x': keine `liste'-Option\n`f': Dateiname fehlt\n", text);
}

}  // namespace
}  // namespace kef
