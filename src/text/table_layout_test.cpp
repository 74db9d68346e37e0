#include "text/table_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kef {
namespace {

TEST(TableLayout, LinesAreMeasuredAsATerminalShowsThem) {
    EXPECT_EQ(0u, line_columns(""));
    EXPECT_EQ(5u, line_columns("Meier"));
    EXPECT_EQ(8u, line_columns("Meier\t"));
    EXPECT_EQ(16u, line_columns("Meier\t\t"));
    EXPECT_EQ(24u, line_columns("Spieler \t\t"));
    EXPECT_EQ(17u, line_columns("12345678\t1"));
    EXPECT_EQ(17u, widest_line("ab\nMeier\t\tx\n\n12\n"));
    EXPECT_EQ("12 x\n", written_by([](Output& out) { out.print("%d %s\n", 12, "x"); }));
}

// A message stays one line where it fits 80 columns; else it breaks between pieces, never
// inside one, and each line after the first is indented.
TEST(TableLayout, MessagesBreakBetweenPiecesWithin80Columns) {
    std::vector<std::string> pieces = {"Angaben"};
    append_names(pieces, {"van der Berg", "Keller"}, "(", ");");
    EXPECT_EQ((std::vector<std::string>{"Angaben (van der Berg,", "Keller);"}), pieces);
    EXPECT_EQ("Angaben (van der Berg, Keller);", wrapped_pieces(pieces, 2));

    const std::string name30(30, 'a'), name80(85, 'b');
    struct Case {
        std::vector<std::string> pieces;
        std::string text;
    };
    const Case cases[] = {
        {{}, ""},
        // 80 columns exactly: one line.
        {{name30 + ",", name30 + ",", std::string(16, 'c')},
         name30 + ", " + name30 + ", " + std::string(16, 'c')},
        {{name30 + ",", name30 + ",", std::string(17, 'c')},
         name30 + ", " + name30 + ",\n  " + std::string(17, 'c')},
        // A piece wider than a line stands alone.
        {{"Namen:", name80, "Ende."}, "Namen:\n  " + name80 + "\n  Ende."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, wrapped_pieces(c.pieces, 2)) << c.text;
}

// The column decides per row: a row whose full display would push its line past 80 columns
// shows the compact one, the others keep theirs; a name that leaves no room even for the
// compact display stands on its own line, and the other names stay beside their displays.
TEST(TableLayout, EachRowKeepsItsFullDisplayWhereItFits) {
    const std::vector<PlayerCell> cells = {
        {"Huber", "TA nT 4 >12 [1.5] (2), 2 DP, 1 HS", "TA nT 4 >12"},
        {"Novak", "M nT 3", "M nT 3"},
        {"", "VM I 6, 2*S", "VM I 6"},
    };
    const PlayerColumn column(cells, 7, 45);
    EXPECT_EQ("Huber TA nT 4 >12", column.text(cells[0], 0));
    EXPECT_EQ("Novak M nT 3", column.text(cells[1], 1));
    EXPECT_EQ("      VM I 6, 2*S", column.text(cells[2], 2));
    EXPECT_EQ(17u, column.width());

    const std::vector<PlayerCell> long_name = {
        {"Maximilian von Hohenstein-Berg", "TA nT 4 >12 [1.5] (2), 2 DP, 1 HS", "TA nT 4 >12"},
        {"Keller", "T IV 9", "T IV 9"},
    };
    const PlayerColumn split(long_name, 17, 45);
    EXPECT_FALSE(split.name_beside(long_name[0]));
    EXPECT_TRUE(split.name_beside(long_name[1]));
    // The names beside take room from every row: the compact display, with its limit.
    EXPECT_EQ("       TA nT 4 >12", split.text(long_name[0], 0));
    EXPECT_EQ("Keller T IV 9", split.text(long_name[1], 1));
    EXPECT_LE(split.width() + 45, table_columns);
}

}  // namespace
}  // namespace kef
