/*
 * Checks `ghw` from the command's text to its messages and the resulting table, over files held in
 * memory. Each test puts a file's content into a MemoryFileSystem, or leaves it empty, starts from
 * the built-in table and runs the command through run_ghw. The built-in values serve as markers: a
 * cell that still holds its own was not touched by the load. Expected texts are compared byte for
 * byte, in code page 437.
 */
#include "table/trade_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testing/capture.h"
#include "testing/memory_files.h"

namespace kef {
namespace {

// Runs `ghw` with rest over an in-memory file system and gives what it wrote.
std::string run_ghw(TradeValueTable& table, MemoryFileSystem& files, const char* rest,
                    const char* input_name = "Standard") {
    // The command takes only the first word, without the blank before it or the line end: "
    // werte\n" loads werte.dat, while " \n" gives an empty word and shows the table.
    const std::string word(first_word(rest));
    return capture_output([&](Output& out) {
        ghw_command(table, files, out, {input_name, input_name}, {word, word});
    });
}

// The line must bring its own line end; seven is the number of rows that a load demands.
std::string seven_lines(const std::string& line) {
    std::string text;
    for (int i = 0; i < 7; ++i)
        text += line;
    return text;
}

TEST(TradeTable, LoadsAFullFile) {
    MemoryFileSystem files;
    files.files["werte.dat"] = seven_lines("1 2 3 4 5 6 7 8 9 10 11 12 13 14\n");
    TradeValueTable table = builtin_trade_value_table;
    EXPECT_EQ("werte.dat: neue GHW-Tabelle\n", run_ghw(table, files, " werte\n"));
    for (const auto& row : table) {
        EXPECT_EQ(1, row[0]);
        EXPECT_EQ(14, row[13]);
    }
}

TEST(TradeTable, ShortLinesKeepTheirColumnsAndSixteenValuesLoadFourteen) {
    MemoryFileSystem files;
    // By table row: row 0 gets two values and trailing space, row 1 an empty line, row 2 only
    // blanks, row 3 sixteen values of which the last two are ignored, and rows 4 to 6 a single 0.
    files.files["t.dat"] = "-1 +2\t \n\n   \r\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n0\n0\n0\n";
    TradeValueTable table = builtin_trade_value_table;
    EXPECT_EQ("t.dat: neue GHW-Tabelle\n", run_ghw(table, files, "t.dat"));
    EXPECT_EQ(-1, table[0][0]);
    EXPECT_EQ(2, table[0][1]);
    EXPECT_EQ(builtin_trade_value_table[0][2], table[0][2]);
    EXPECT_EQ(builtin_trade_value_table[1], table[1]);
    EXPECT_EQ(builtin_trade_value_table[2], table[2]);
    EXPECT_EQ(14, table[3][13]);
}

TEST(TradeTable, FailedLoadsChangeNothing) {
    struct Case {
        const char* content;
        const char* message;
    };
    // The position is that of the value where reading stopped. In "1,2" the 1 is read and the
    // comma fails as value 2; in "12abc" the 12 counts as value 3 and the letters fail as value 4.
    // The two long numbers lie one beyond either end of the 32-bit range.
    const Case cases[] = {
        {"1\n2\n3\n4\n5\n", "t.dat:6: Zeile kann nicht gelesen werden.\n"},
        {"", "t.dat:1: Zeile kann nicht gelesen werden.\n"},
        {"1 2 Wort\n", "t.dat:1: 3. Wert kann nicht als Zahl interpretiert werden.\n"},
        {"1\n1,2\n", "t.dat:2: 2. Wert kann nicht als Zahl interpretiert werden.\n"},
        {"+ -\n", "t.dat:1: 1. Wert kann nicht als Zahl interpretiert werden.\n"},
        {"2147483648\n", "t.dat:1: 1. Wert kann nicht als Zahl interpretiert werden.\n"},
        {"0 -2147483649\n", "t.dat:1: 2. Wert kann nicht als Zahl interpretiert werden.\n"},
        {"1 2 12abc\n", "t.dat:1: 4. Wert kann nicht als Zahl interpretiert werden.\n"},
    };
    for (const Case& c : cases) {
        MemoryFileSystem files;
        files.files["t.dat"] = c.content;
        TradeValueTable table = builtin_trade_value_table;
        EXPECT_EQ(c.message, run_ghw(table, files, "t.dat")) << c.content;
        // In "1 2 Wort" two cells were already overwritten when the third failed, so this holds
        // only because the load works on a copy.
        EXPECT_EQ(builtin_trade_value_table, table) << c.content;
    }
}

TEST(TradeTable, ACarriageReturnBehindAValueEndsTheLine) {
    MemoryFileSystem files;
    files.files["t.dat"] = seven_lines("7 8\r9 x\n");
    TradeValueTable table = builtin_trade_value_table;
    EXPECT_EQ("t.dat: neue GHW-Tabelle\n", run_ghw(table, files, "t"));
    EXPECT_EQ(8, table[4][1]);
    EXPECT_EQ(builtin_trade_value_table[4][2], table[4][2]);
}

TEST(TradeTable, ExtremeValuesAreRead) {
    MemoryFileSystem files;
    files.files["t.dat"] = seven_lines("-2147483648 2147483647\n");
    TradeValueTable table = builtin_trade_value_table;
    run_ghw(table, files, "t");
    EXPECT_EQ(INT32_MIN, table[6][0]);
    EXPECT_EQ(INT32_MAX, table[6][1]);
}

TEST(TradeTable, LooksBesideTheCommandFile) {
    MemoryFileSystem files;
    files.files["job/werte.dat"] = seven_lines("5\n");
    TradeValueTable table = builtin_trade_value_table;
    EXPECT_EQ("job/werte.dat: neue GHW-Tabelle\n", run_ghw(table, files, "werte", "job/a.kef"));
    // The byte 94 is the "ö" of code page 437. The literal is split behind it because the letters
    // "ff" would otherwise count as further hex digits of the escape.
    EXPECT_EQ(
        "x.dat: Datei kann nicht ge\x94"
        "ffnet werden.\n",
        run_ghw(table, files, "x"));
}

TEST(TradeTable, ShowsTheTable) {
    MemoryFileSystem files;
    TradeValueTable table = builtin_trade_value_table;
    // Six digits in a column four wide: the value is printed in full and pushes the rest of its
    // row to the right.
    table[0][0] = 123456;
    const std::string shown = run_ghw(table, files, " \n");
    EXPECT_EQ(
        "Handelswert-Tabelle\n"
        " Stufe    0    1    2    3    4    5    6    7    8    9   10   11   12   13\n"
        "tT     123456  500  800 1150 1550 2000 2500 3100 3800 4600 5500 6500 7600 8800\n"
        "nT      150  400  700 1050 1450 1900 2400 3000 3700 4500 5400 6400 7500 8700\n"
        "I         0   80  160  250  350  600 1200 1800 2100 2500 3000 3600 4300 5100\n"
        "II        0   60  120  190  270  430  750 1000 1300 1650 2050 2550 3150 3850\n"
        "III       0   40   80  130  190  330  500  800 1100 1450 1850 2300 2850 3450\n"
        "IV        0   20   40   70  110  230  400  750 1050 1350 1750 2200 2750 3350\n"
        "V         0    0    0   10   30  130  350  700 1000 1300 1700 2150 2700 3300\n"
        "\n",
        shown);
}

}  // namespace
}  // namespace kef
