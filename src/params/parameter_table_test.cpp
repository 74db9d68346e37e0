/*
 * Checks name lookup, bracket parsing and message building, the helpers that the kinds' parse and
 * show functions share. Expected names are written in UTF-8, while the table and the parsers work
 * on CP437 bytes, so `cp` converts on the way in and `found_name` converts back for comparison.
 * The tests share no state.
 */
#include "params/parameter_table.h"

#include <gtest/gtest.h>

#include <string>

#include "text/ascii.h"
#include "text/cp437.h"

namespace kef {
namespace {

std::string cp(std::string_view utf8) {
    std::string text;
    utf8_to_cp437(utf8, text);
    return text;
}

std::string found_name(std::string_view utf8_word) {
    const ParameterEntry* entry = find_parameter(cp(utf8_word));
    return entry == nullptr ? "none" : cp437_to_utf8(entry->name);
}

// A word matches a name that it begins, whatever its case, and the first match in the table wins:
// "g" gives Geduld although GHW-Extra also fits, and "gh" is needed for the latter. A word longer
// than the name matches nothing.
TEST(FindParameter, AbbreviationSelectsFirstNameInTableOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"a", "A-Feld-Anteil"},
        {"a-", "A-Feld-Anteil"},
        {"a-p", "A-Platz"},
        {"a-w", "A-Würfel"},
        {"ab", "Ab-Runde"},
        {"anz", "Anzahl-Runden"},
        {"g", "Geduld"},
        {"gh", "GHW-Extra"},
        {"GED", "Geduld"},
        {"s", "Spiele"},
        {"st", "Stärke"},
        {"sw", "SWP-Wert"},
        {"t", "T-Platz"},
        {"t-w", "T-Würfel"},
        {"tr", "Training"},
        {"tw", "TWP-Wert"},
        {"STÄRKE", "Stärke"},
        {"a-wÜRFEL", "A-Würfel"},
        {"twp-wert", "TWP-Wert"},
        {"Starke", "none"},
        {"Stärkex", "none"},
        {"x", "none"},
        {"z", "none"},
        {"-", "none"},
        {"Training-und-noch-mehr", "none"},
    };
    for (const auto& [word, name] : cases)
        EXPECT_EQ(name, found_name(word)) << word;
}

TEST(FindParameter, EveryNameFindsItsOwnRowInEitherCase) {
    for (const ParameterEntry& entry : parameter_table) {
        // Compares addresses, so a lookup that lands on an earlier row with a matching beginning
        // fails.
        EXPECT_EQ(&entry, find_parameter(entry.name)) << entry.name;
        std::string capitals = entry.name;
        for (char& c : capitals) {
            c = ascii_upper(c);
            // Umlauts lie outside ASCII and are capitalised by hand here.
            if (c == "ä"_cp[0]) c = "Ä"_cp[0];
            if (c == "ü"_cp[0]) c = "Ü"_cp[0];
        }
        EXPECT_EQ(&entry, find_parameter(capitals)) << capitals;
    }
}

TEST(NameChars, LettersHyphenAndUmlautsOnly) {
    for (const char c : std::string(cp("azAZ-öäüÖÄÜ")))
        EXPECT_TRUE(is_name_char(c)) << c;
    for (const char c : std::string(cp("09 ß_=[é")) + '\0')
        EXPECT_FALSE(is_name_char(c)) << c;
}

// `conversions` is 2 for a complete prefix, 1 when the number was read but not the closing
// bracket, otherwise 0. `index` counts from 0, so "[3]" gives 2 and "[0]" gives -1. `size` covers
// the brackets and the blanks inside. The twenty nines saturate at INT64_MAX before 1 is taken
// off.
TEST(IndexPrefix, ReadsBracketNumberBracketAtTheVeryStart) {
    struct Case {
        const char* text;
        int conversions;
        int64_t index;
        std::size_t size;
    };
    const Case cases[] = {
        {"[3] 1", 2, 2, 3},
        {"[ 3 ]x", 2, 2, 5},
        {"[\n3\t]", 2, 2, 5},
        {"[-2]", 2, -3, 4},
        {"[0]", 2, -1, 3},
        {"[3", 1, 0, 0},
        {"[3 x]", 1, 0, 0},
        {"[x]", 0, 0, 0},
        {"[]", 0, 0, 0},
        {" [3]", 0, 0, 0},
        {"3]", 0, 0, 0},
        {"", 0, 0, 0},
        {"[99999999999999999999]", 2, INT64_MAX - 1, 22},
    };
    for (const Case& c : cases) {
        const IndexPrefix prefix = parse_index_prefix(c.text);
        EXPECT_EQ(c.conversions, prefix.conversions) << c.text;
        EXPECT_EQ(c.index, prefix.index()) << c.text;
        EXPECT_EQ(c.size, prefix.size) << c.text;
    }
}

TEST(ValueEnd, LineEndOrStringEndBehindBlanksAndTabs) {
    for (const std::string_view text : {"", "\n", "\r", " \t \n", "   ", "\t\r x"}) {
        EXPECT_TRUE(at_value_end(Cursor(text))) << text;
    }
    for (const std::string_view text : {"x", "  1\n", "\v\n", " ,"}) {
        EXPECT_FALSE(at_value_end(Cursor(text))) << text;
    }
    // The length is given because the view would otherwise end before the zero byte, which counts
    // as the string's end here despite the 1 behind it.
    EXPECT_TRUE(at_value_end(Cursor(std::string_view(" \0 1", 4))));
}

TEST(MessageParts, SuffixesAndSubject) {
    EXPECT_EQ("", element_suffix(-1));
    EXPECT_EQ(" [1]", element_suffix(0));
    EXPECT_EQ(" [11]", element_suffix(10));
    EXPECT_EQ("", cell_suffix("", 3));
    EXPECT_EQ("", cell_suffix("3", -1));
    EXPECT_EQ(" [3, 5]", cell_suffix("3", 4));
    EXPECT_EQ(" [VIII, 11]", cell_suffix("VIII", 10));
    const ParameterEntry long_name = {
        "Ein-sehr-langer-Name", KindIndex::int_kind, &Parameters::geduld, 0, 1, 0};
    // The name is cut to 16 characters and the suffix to 11, which drops the last digit and the
    // bracket.
    EXPECT_EQ("Ein-sehr-langer- [VIII, 111", message_subject(long_name, " [VIII, 1111]"));
    // Row 6 must stay Geduld; a row inserted before it breaks this line.
    EXPECT_EQ("Geduld", message_subject(parameter_table[6], ""));
}

}  // namespace
}  // namespace kef
