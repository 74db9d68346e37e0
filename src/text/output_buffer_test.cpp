#include "text/output_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testing/capture.h"

namespace kef {
namespace {

std::string printf_text(const char* format, auto... values) {
    std::string text;
    append_format(text, format, values...);
    return text;
}

// Each piece writes what its printf format writes, for every training total the reports show
// in tenths and for numbers at the ends of their range.
TEST(OutputBuffer, PiecesWriteAsTheirPrintfFormats) {
    std::string expected;
    const std::string written = capture_output([&](Output& out) {
        OutputBuffer text(out);
        for (int hundredths = -32768; hundredths <= 32767; ++hundredths) {
            text.tenths(static_cast<int16_t>(hundredths), 7).text('|');
            expected += printf_text("%7.1f|", hundredths / 100.0);
        }
        for (const long value :
             {0L, -1L, 9L, 10L, -10L, 42L, 99L, 100L, 1234567L, -2147483648L, 999999999999999999L,
              1000000000000000000L, 9223372036854775807L, -9223372036854775807L - 1}) {
            text.number(value, 7).text('|').number(value).text('|');
            text.number(value, 24).text('|').number(value, 25).text('|');
            expected += printf_text("%7ld|%ld|%24ld|%25ld|", value, value, value, value);
        }
        text.left("Spieler", 10).right("ab", 5).left("lang", 2).right("lang", 2);
        expected += printf_text("%-10s%5s%-2s%2s", "Spieler", "ab", "lang", "lang");
    });
    EXPECT_EQ(expected, written);
}

// Pieces longer than the buffer, and pieces that meet its end, arrive whole and in order.
TEST(OutputBuffer, LongPiecesGoOutInParts) {
    const std::string long_text(1500, 'x');
    const std::string written = capture_output([&](Output& out) {
        OutputBuffer text(out);
        text.text("a").text(long_text).fill('-', 700).number(12345, 3);
        text.flush();
        out.write("|");
        text.text("b");
    });
    EXPECT_EQ("a" + long_text + std::string(700, '-') + "12345|b", written);
}

// Short pieces of every length, begun at every place up to the buffer's end, arrive whole
// and in order: the short paths write blocks of fixed size.
TEST(OutputBuffer, ShortPiecesMeetTheBufferEnd) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    for (std::size_t before = 480; before <= 512; ++before) {
        std::string expected(before, '.');
        const std::string written = capture_output([&](Output& out) {
            OutputBuffer text(out);
            text.fill('.', before);
            for (std::size_t length = 0; length <= 20; ++length) {
                text.text(std::string_view(letters).substr(0, length)).fill('-', length);
                text.number(-12345, length);
                expected += letters.substr(0, length) + std::string(length, '-') +
                            printf_text("%*d", static_cast<int>(length), -12345);
            }
        });
        EXPECT_EQ(expected, written) << before;
    }
}

TEST(OutputBuffer, AppendsToATargetString) {
    std::string target = "vorher|";
    {
        OutputBuffer text(target);
        text.text(std::string(600, 'y')).number(-5, 3);
    }
    EXPECT_EQ("vorher|" + std::string(600, 'y') + " -5", target);
}

// take gives what the buffer holds and hands nothing on, then or at the end; what went out as
// the buffer filled went out before it.
TEST(OutputBuffer, TakeGivesWhatIsHeldAndHandsNothingOn) {
    std::string target;
    {
        OutputBuffer text(target);
        text.text("Satz").number(12, 3);
        EXPECT_EQ("Satz 12", text.take());
        EXPECT_EQ("", target);
        text.text(std::string(515, 'z'));
        EXPECT_EQ("zzz", text.take());
        EXPECT_EQ("", text.take());
    }
    EXPECT_EQ(std::string(512, 'z'), target);
}

TEST(OutputBuffer, AppendInteger) {
    std::string text = "n=";
    append_integer(text, -9223372036854775807L - 1);
    EXPECT_EQ("n=-9223372036854775808", text);
}

}  // namespace
}  // namespace kef
