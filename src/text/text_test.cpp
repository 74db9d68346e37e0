#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/ascii.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "text/line.h"
#include "text/numbers.h"
#include "text/output.h"

namespace kef {
namespace {

TEST(Cp437, LiteralsBecomeCp437Bytes) {
    EXPECT_STREQ("St\x84rke", "Stärke"_cp);
    EXPECT_STREQ("\x8E\x99\x9A\x94\x81\xE1", "ÄÖÜöüß"_cp);
}

TEST(Cp437, RoundTripsEveryByte) {
    // Conversion to UTF-8 must give each of the 256 bytes a character of its own, or two bytes
    // would come back as one.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        std::string back;
        ASSERT_TRUE(utf8_to_cp437(cp437_to_utf8(text), back));
        EXPECT_EQ(text, back) << byte;
    }
}

// A long text converts as its characters one by one do, whatever lies on either side of
// the ASCII runs of sixteen, the runs of the upper half, the runs of one character and the
// parts the conversion works in.
TEST(Cp437, LongTextConvertsAsItsCharacters) {
    std::string text;
    std::string expected = "kept:";
    for (int i = 0; i < 2000; ++i) {
        // Runs of ASCII of every length up to 79, each followed by one to five bytes of the
        // upper half.
        const int run = i % 80;
        for (int k = 0; k < run; ++k)
            text.push_back(static_cast<char>('a' + (i + k) % 26));
        for (int k = 0; k <= i % 5; ++k)
            text.push_back(static_cast<char>(0x80 + (i + k) % 128));
        // And runs of one character of every length up to 60, such as a chart's bars.
        if (i % 3 == 0)
            text.append(static_cast<std::size_t>(1 + i % 60), static_cast<char>(0x80 + i % 128));
    }
    for (const char c : text)
        expected += cp437_to_utf8(std::string(1, c));
    std::string out = "kept:";
    append_cp437_as_utf8(out, text);
    EXPECT_EQ(expected, out);
    std::string back;
    ASSERT_TRUE(utf8_to_cp437(out.substr(5), back));
    EXPECT_EQ(text, back);
}

// The conversion into a room of its own works on blocks of 64 bytes and on runs of one
// character sixteen at a time, and byte by byte where fewer remain. Texts of lengths about
// those steps, each ASCII but for one run of one character (two or three bytes in UTF-8) or a
// run followed by another character, at every place and of every length that fits: each
// converts as its characters one by one do, and within utf8_room (the room is allocated to the
// byte, so that the sanitizer build sees a store past it).
TEST(Cp437, ConvertsRunsAtEveryPlaceWithinItsRoom) {
    std::array<std::string, 256> one;
    for (int byte = 0; byte < 256; ++byte)
        one[static_cast<std::size_t>(byte)] =
            cp437_to_utf8(std::string(1, static_cast<char>(byte)));
    const std::size_t lengths[] = {0,  1,  2,  15, 16, 17, 31, 32,  33,  47,  48,
                                   49, 63, 64, 65, 79, 80, 81, 127, 128, 129, 130};
    // The full block (three bytes), an umlaut (two bytes) and the half block after a full one.
    const std::string runs[] = {"\xDB", "\x84", "\xDB\xDD"};
    for (const std::size_t length : lengths) {
        for (const std::string& run : runs) {
            for (std::size_t start = 0; start < length; ++start) {
                for (std::size_t count = 1; start + count <= length; ++count) {
                    std::string text(length, 'a');
                    for (std::size_t i = 0; i < length; ++i)
                        text[i] = static_cast<char>('a' + i % 26);
                    text.replace(start, count, count, run[0]);
                    if (run.size() > 1 && start + count < length) text[start + count] = run[1];
                    std::string expected;
                    for (const char c : text)
                        expected += one[static_cast<unsigned char>(c)];
                    std::vector<char> room(utf8_room(length));
                    char* const end = put_cp437_as_utf8(room.data(), text);
                    ASSERT_EQ(expected, std::string(room.data(), end))
                        << length << " " << start << " " << count << " " << run.size();
                }
            }
        }
    }
}

TEST(Cp437, Utf8WithoutCp437CharacterBecomesQuestionMark) {
    std::string out;
    // The literal is split because a hex escape takes all hex digits that follow: "\xAC" joined to
    // "b" would be read as one number.
    ASSERT_TRUE(
        utf8_to_cp437("a\xE2\x82\xAC"
                      "b",
                      out));  // the euro sign
    EXPECT_EQ("a?b", out);
    // A lone continuation byte is not valid UTF-8, so the conversion fails, while a valid
    // character that CP437 lacks becomes a question mark.
    EXPECT_FALSE(utf8_to_cp437("\x84", out));
}

// The character classes and case rules agree with the C library's in the "C" locale for
// every byte: bytes above 127 are in no class and keep their case.
TEST(Ascii, ClassesAndCaseAsTheCLocaleHasThem) {
    // Copied into a string, since the next setlocale may overwrite the text the pointer refers to.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        EXPECT_EQ(std::isalpha(byte) != 0, is_ascii_letter(c)) << byte;
        EXPECT_EQ(std::isdigit(byte) != 0, is_ascii_digit(c)) << byte;
        EXPECT_EQ(std::ispunct(byte) != 0, is_ascii_punctuation(c)) << byte;
        EXPECT_EQ(static_cast<char>(std::tolower(byte)), ascii_lower(c)) << byte;
        EXPECT_EQ(static_cast<char>(std::toupper(byte)), ascii_upper(c)) << byte;
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(Format, AppendsShortAndLongTexts) {
    std::string text = "a";
    append_format(text, " %d*%c", 3, 'V');
    EXPECT_EQ("a 3*V", text);
    // The 301 characters do not fit the 256-byte buffer of append_vformat, so this takes its
    // second path, which formats again into the string behind the text already there.
    append_format(text, "%s|", std::string(300, 'x').c_str());
    EXPECT_EQ("a 3*V" + std::string(300, 'x') + "|", text);
}

TEST(Numbers, WrapAndClamp) {
    // 32768 is 0x8000, whose top bit is the sign, hence -32768; 65537 is 0x10001, and its low 16
    // bits are 1.
    EXPECT_EQ(-32768, wrap16(32768));
    EXPECT_EQ(1, wrap16(65537));
    // The smallest int is written as a difference because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    EXPECT_EQ(-2147483647 - 1, wrap32(2147483648LL));
    EXPECT_EQ(32767, clamp16(70000));
    EXPECT_EQ(-2147483647 - 1, clamp32(-99999999999LL));
}

// As many characters as "%lld" writes, at every change of the count and at both ends.
TEST(Numbers, DecimalWidthIsWhatPrintfWrites) {
    for (const int64_t value : {int64_t{0}, int64_t{9}, int64_t{10}, int64_t{-1}, int64_t{-9},
                                int64_t{-10}, int64_t{99999}, int64_t{100000}, int64_t{2147483647},
                                int64_t{-2147483647 - 1}, INT64_MAX, INT64_MIN}) {
        EXPECT_EQ(std::snprintf(nullptr, 0, "%lld", static_cast<long long>(value)),
                  decimal_width(value))
            << value;
    }
}

TEST(Cursor, ReadsIntegersAsPercentD) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
        std::size_t consumed;
    };
    // Leading white space counts as consumed, so "  42x" stops at 4, but a failed read leaves the
    // cursor at 0. The 38 nines are limited to INT64_MAX and still consumed whole.
    const Case cases[] = {
        {"  42x", 42, 4},
        {"-7", -7, 2},
        {"+3", 3, 2},
        {"- 3", std::nullopt, 0},
        {"x", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"99999999999999999999999999999999999999", INT64_MAX, 38},
        {"\n\t 5", 5, 4},
    };
    for (const Case& c : cases) {
        Cursor cursor(c.text);
        EXPECT_EQ(c.value, cursor.read_integer()) << c.text;
        EXPECT_EQ(c.consumed, cursor.pos()) << c.text;
    }
}

// The number as typed is the digits correctly rounded, as the C library reads them: exact up
// to 2^53, rounded beyond, also where the integer saturates.
TEST(Cursor, GivesTheNumberAsTypedRoundedAsTheCLibrary) {
    for (const char* digits :
         {"0", "000000000000000000000000000005", "9007199254740992", "9007199254740993",
          "9007199254740995", "18446744073709551617", "99999999999999999999999999999999999999"}) {
        const std::string text = std::string("-") + digits;
        Cursor cursor(text);
        const std::optional<ScannedInteger> number = cursor.read_integer();
        ASSERT_TRUE(number.has_value()) << digits;
        EXPECT_EQ(std::strtod(digits, nullptr),
                  std::string_view(digits) == "0" ? number->typed : -number->typed)
            << digits;
    }
}

TEST(Cursor, ReadsSinglePrecisionNumbers) {
    Cursor cursor(" 8.1 rest");
    const std::optional<float> value = cursor.read_float();
    ASSERT_TRUE(value);
    // The float nearest to 8.1, widened to double; a value read in double precision would be 8.1
    // and fail here.
    EXPECT_EQ(8.100000381469727, static_cast<double>(*value));
    EXPECT_EQ(" rest", cursor.rest());
    Cursor none(" abc");
    EXPECT_FALSE(none.read_float());
    EXPECT_EQ(0u, none.pos());
}

// "%g" takes the longest text that begins a number and fails when that is no number; the
// cursor must agree with the C library's scan of the whole text, in what it reads and in how
// far it reads.
TEST(Cursor, ReadsRealNumbersAsTheCLibrarysPercentG) {
    struct Case {
        const char* text;
        bool read;
        std::size_t consumed;
    };
    // An exponent sign without digits is consumed with the number: "1e" reads 1 and stops at 2.
    // "infin" fails, as it goes past "inf" without reaching "infinity", while "INFx" leaves that
    // path at once and reads 3 characters.
    const Case cases[] = {
        {"0x", false, 0},       {"0x]", false, 0},       {"infinf", false, 0},
        {"infin", false, 0},    {"1e", true, 2},         {"2e+", true, 3},
        {"1e-x", true, 3},      {"0x1p", true, 4},       {"0x1p]", true, 4},
        {"0x1.8p+1z", true, 8}, {"infinity", true, 8},   {"INFx", true, 3},
        {"-inf", true, 4},      {"nan(1)", true, 3},     {"NaN(abc_1)]", true, 3},
        {"1e5(", true, 3},      {" \t12.5e1 ", true, 8}, {"+.", false, 0},
        {".e1", false, 0},      {"-", false, 0},         {"", false, 0},
        {"1,5", true, 1},       {"1..", true, 2},        {"0x.", true, 3},
    };
    for (const Case& c : cases) {
        float library_value = 0;
        int library_consumed = 0;
        const bool library_read =
            std::sscanf(c.text, "%g%n", &library_value, &library_consumed) == 1;
        // The table is first held against sscanf itself, so a C library that scans differently
        // shows up here and not as an error of the cursor.
        EXPECT_EQ(c.read, library_read) << c.text;
        // "%n" is stored only once the number before it was read; after a failure library_consumed
        // is still 0.
        if (library_read) {
            EXPECT_EQ(c.consumed, static_cast<std::size_t>(library_consumed)) << c.text;
        }

        Cursor cursor(c.text);
        const std::optional<float> value = cursor.read_float();
        ASSERT_EQ(library_read, value.has_value()) << c.text;
        EXPECT_EQ(library_read ? static_cast<std::size_t>(library_consumed) : 0, cursor.pos())
            << c.text;
        if (!value) continue;
        // A NaN is unequal to itself, so EXPECT_EQ would fail even when both readers agree.
        if (std::isnan(library_value)) {
            EXPECT_TRUE(std::isnan(*value)) << c.text;
        } else {
            EXPECT_EQ(library_value, *value) << c.text;
        }
    }
}

// A number far beyond float's range is infinity, also when the text is long.
TEST(Cursor, ReadsLongNumbersWhole) {
    // The bracket marks where the 100001 digits end; a reader with a fixed buffer would stop
    // before it.
    const std::string digits = "1" + std::string(100000, '0') + "]";
    Cursor cursor(digits);
    const std::optional<float> value = cursor.read_float();
    ASSERT_TRUE(value);
    EXPECT_TRUE(std::isinf(*value));
    EXPECT_EQ("]", cursor.rest());
}

TEST(Line, FirstWord) {
    EXPECT_EQ("abc", first_word("  abc def\n"));
    EXPECT_EQ("", first_word(" \t\n"));
}

}  // namespace
}  // namespace kef
