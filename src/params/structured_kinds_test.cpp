/*
 * Checks how Platz, Stärke and Training values are read from "setze" lines, and what is shown
 * after a success or a failure. Each line runs through SetzeFixture::setze; the tests then compare
 * the returned text and, for Platz, also the stored PlatzSequence. Expected texts are put together
 * from the default rows below, so a changed default must be changed there too. Where a test reuses
 * one fixture, its lines depend on each other in order. Failure tables take a fresh fixture per
 * case, so that stored words can be compared with the defaults.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/setze_fixture.h"

namespace kef {
namespace {

// The rows as the listing shows them with the defaults.
const std::string staerke_lines[] = {
    "Stärke [1]          6    6    5    5    5    6    6    6    7    7    8\n",
    "Stärke [2]          6    6    5    5    5    6    6    6    7    7    8\n",
    "Stärke [3]          6    6    4    4    5    5    5    6    6    6    7\n",
    "Stärke [4]          0    0    0    0    0    0    0    0    0    0    0\n",
    "Stärke [5]          1    1    1    1    1    1    1    1    1    1    1\n",
    "Stärke [6]          2    2    2    2    2    2    2    2    2    2    2\n",
    "Stärke [7]          3    3    3    3    3    3    3    3    3    3    3\n",
    "Stärke [8]          4    4    4    4    4    4    4    4    4    4    4\n",
    "Stärke [9]          5    5    5    5    5    5    5    5    5    5    5\n",
};
// The index is the row, not the age: training_lines[4], labelled III, also answers for V, VI, VIII
// and IX in the cases below.
const std::string training_lines[] = {
    "Training [tT]       1    1    1    1    1    1    1    1    1    1    1\n",
    "Training [nT]       1    1    1    1    1    1    1    1    1    1    1\n",
    "Training [I]        1    1    1    1    1    1    1    1    1    1    1\n",
    "Training [II]       1    1    1    1    1    1    1    1    1    1    1\n",
    "Training [III]      1    1    1    1    1    1    1    1    1    1    1\n",
    "Training [X]        1    1    1    1    1    1    1    1    1    1    1\n",
};

// The text expected when no single row is known, either because none was given or because reading
// failed before the row number.
std::string all_staerke_rows() {
    std::string text;
    for (const std::string& line : staerke_lines)
        text += line;
    return text;
}

std::string all_training_rows() {
    std::string text;
    for (const std::string& line : training_lines)
        text += line;
    return text;
}

// T-Platz holds the single entry 1, so show_platz adds Stärke row 1 below its line. The constant
// must stay behind staerke_lines, because objects in one source file are initialized in the order
// of their definitions.
const std::string t_platz_default = "T-Platz          (1) 1, 1:    1\n" + staerke_lines[0];

// Entries left out of rows become 0, so {} gives eight zeros; the failure table below relies on
// that.
PlatzSequence platz(int16_t length, int16_t start, int16_t repeat_from,
                    std::array<int16_t, 8> rows) {
    return {length, start, repeat_from, rows};
}

TEST(PlatzKind, ReadsTheFormItShowsAndShorterForms) {
    SetzeFixture fixture;
    // Two entries, 1 and 4, bring two Stärke rows below the Platz line, in the order of the
    // entries.
    EXPECT_EQ("T-Platz          (2) 1, 2:    1    4\n" + staerke_lines[0] + staerke_lines[3],
              fixture.setze("T-Platz (2) 1, 2: 1 4"));
    // The six entries beyond length 2 are expected to keep their default 1.
    const PlatzSequence wanted = platz(2, 1, 2, {1, 4, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(wanted, fixture.params.t_platz);
    // Words left out keep their values. ":" is the fourth separator and "[4]" the fourth word, so
    // ":5" and "[4] 5" both go straight to the first row entry and leave the head alone. In "(2) 1
    // 2::1 4 5 6" the colons count as one, and 5 and 6 find no room in a value of length 2.
    const struct {
        const char* line;
        PlatzSequence value;
    } cases[] = {
        {"T-Platz 2 1 2 1 4", wanted},
        {"T-Platz (2)1,2:1 4", wanted},
        {"T-Platz (2) 1 2::1 4 5 6", wanted},
        {"T-Platz :5", platz(1, 1, 1, {5, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz [4] 5", platz(1, 1, 1, {5, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz (3)", platz(3, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz (3) \t", platz(3, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz (", platz(1, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz (8) 8, 8", platz(8, 8, 8, {1, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz (2) 2,", platz(2, 2, 1, {1, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz (2) 1, 2:", platz(2, 1, 2, {1, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz (2) 1, 2: 9:: ", platz(2, 1, 2, {9, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz [12] 5", platz(1, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1})},
        // The right separator closing the text ends it quietly: any of the four at the start,
        // the one of its word in the head, colons before a row entry.
        {"T-Platz (2) 1,", platz(2, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz (3) 1, 2:", platz(3, 1, 2, {1, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz (1) 1, 1 :", platz(1, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz (3) 1, 2: 3 :: \t", platz(3, 1, 2, {3, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz )", platz(1, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz [2] ) ", platz(1, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1})},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case, since the expected values assume the defaults for each word
        // that the line does not set.
        SetzeFixture run;
        const std::string output = run.setze(c.line);
        EXPECT_EQ(c.value, run.params.t_platz) << c.line;
        // Failure messages end in "!" and a shown parameter contains none, so a missing "!" means
        // that nothing was reported.
        EXPECT_EQ(std::string::npos, output.find('!')) << c.line << ": " << output;
    }
}

TEST(PlatzKind, SeparatorOrIndexChoosesTheFirstWord) {
    SetzeFixture fixture;
    // Set directly to values that differ from the defaults, so a word that is wrongly overwritten
    // shows up.
    fixture.params.a_platz = platz(3, 2, 3, {7, 8, 9, 1, 1, 1, 1, 1});
    // ")" is at position 1 of the separators and so selects start; length is not read and stays 3.
    fixture.setze("A-Platz )1");
    EXPECT_EQ(1, fixture.params.a_platz.start);
    // "," selects repeat_from, which takes the 2. Reading then goes on to the first row entry,
    // which takes the 5, while 8 and 9 stay.
    fixture.setze("A-Platz ,2 5");
    EXPECT_EQ(platz(3, 1, 2, {5, 8, 9, 1, 1, 1, 1, 1}), fixture.params.a_platz);
    // Word 5 is the second row entry. Length 3 leaves room for two of the three numbers, and the
    // last 4 is not stored.
    fixture.setze("A-Platz [5] 4 4 4");
    EXPECT_EQ(platz(3, 1, 2, {5, 4, 4, 1, 1, 1, 1, 1}), fixture.params.a_platz);
    // Word 2 is start, and the next number goes to repeat_from. Both may be 3 because the length
    // is 3.
    fixture.setze("A-Platz [2] 3 3");
    EXPECT_EQ(platz(3, 3, 3, {5, 4, 4, 1, 1, 1, 1, 1}), fixture.params.a_platz);
    // Shortening clamps start and repeat_from; the hidden entries keep their values.
    EXPECT_EQ("A-Platz          (1) 1, 1:    5\n" + staerke_lines[4], fixture.setze("A-Platz (1)"));
    EXPECT_EQ(platz(1, 1, 1, {5, 4, 4, 1, 1, 1, 1, 1}), fixture.params.a_platz);
    // With length 1 the words end at number 4, so the reading loop for row entries does not start
    // at word 5.
    fixture.setze("A-Platz [5] 7");  // beyond length 1: nothing is read
    EXPECT_EQ(platz(1, 1, 1, {5, 4, 4, 1, 1, 1, 1, 1}), fixture.params.a_platz);
    // A longer length brings the hidden 4 and 4 back into view. The missing ")" gives no message,
    // because a value may end behind any number.
    EXPECT_EQ("A-Platz          (3) 1, 1:    5    4    4\n" + staerke_lines[4] + staerke_lines[3] +
                  staerke_lines[3],
              fixture.setze("A-Platz (3"));
}

TEST(PlatzKind, ReportsTheFailingWordAndKeepsTheWordsBefore) {
    // The number in brackets is the failing word counted from 1: length, start, repeat_from, then
    // the row entries. In "(2) 2, 9" word 3 fails after start has become 2, and that 2 stays. A
    // blank before a colon is refused when a number follows, as in "(1) 1, 1 : 2", though the same
    // colon at the end of the text closes the value quietly.
    const struct {
        const char* line;
        const char* message;
        PlatzSequence value;
    } cases[] = {
        {"T-Platz (9)", "T-Platz [1]: Wert 9 außerhalb von [1, 8]!", platz(1, 1, 1, {})},
        {"T-Platz 0", "T-Platz [1]: Wert 0 außerhalb von [1, 8]!", platz(1, 1, 1, {})},
        {"T-Platz x", "T-Platz [1]: Zahl erwartet!", platz(1, 1, 1, {})},
        {"T-Platz [1]", "T-Platz [1]: Zahl erwartet!", platz(1, 1, 1, {})},
        {"T-Platz (2) 3", "T-Platz [2]: Wert 3 außerhalb von [1, 2]!", platz(2, 1, 1, {})},
        {"T-Platz (2) x", "T-Platz [2]: Zahl erwartet!", platz(2, 1, 1, {})},
        {"T-Platz (2) 1 : 2", "T-Platz [3]: ',' oder ' ' erwartet!", platz(2, 1, 1, {})},
        {"T-Platz (2 ,2", "T-Platz [2]: ')' oder ' ' erwartet!", platz(2, 1, 1, {})},
        {"T-Platz (2) 2, 9", "T-Platz [3]: Wert 9 außerhalb von [1, 2]!", platz(2, 2, 1, {})},
        {"T-Platz (1) 1, 1 : 2", "T-Platz [4]: Zahl erwartet!", platz(1, 1, 1, {})},
        {"T-Platz (2) 1, 2: 3 10", "T-Platz [5]: Wert 10 außerhalb von [1, 9]!",
         platz(2, 1, 2, {3, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz (2) 1, 2: 3 x", "T-Platz [5]: Zahl erwartet!",
         platz(2, 1, 2, {3, 1, 1, 1, 1, 1, 1, 1})},
        {"T-Platz [3 1", "T-Platz: ']' erwartet!", platz(1, 1, 1, {})},
        {"T-Platz [0] 1", "T-Platz: Index 0 außerhalb von [1, 11]!", platz(1, 1, 1, {})},
        {"T-Platz [-3] 1", "T-Platz: Index -3 außerhalb von [1, 11]!", platz(1, 1, 1, {})},
        // A wrong separator is reported also where nothing follows it.
        {"T-Platz (2) 1 :", "T-Platz [3]: ',' oder ' ' erwartet!", platz(2, 1, 1, {})},
        {"T-Platz 1,", "T-Platz [2]: ')' oder ' ' erwartet!", platz(1, 1, 1, {})},
        {"T-Platz 1, ", "T-Platz [2]: ')' oder ' ' erwartet!", platz(1, 1, 1, {})},
        {"T-Platz 1(", "T-Platz [2]: ')' oder ' ' erwartet!", platz(1, 1, 1, {})},
        {"T-Platz [2] ,", "T-Platz [2]: ')' oder ' ' erwartet!", platz(1, 1, 1, {})},
        {"T-Platz :(", "T-Platz [4]: Zahl erwartet!", platz(1, 1, 1, {})},
        {"T-Platz :)", "T-Platz [4]: Zahl erwartet!", platz(1, 1, 1, {})},
        {"T-Platz (3) 1, 2: 3 4 )", "T-Platz [6]: Zahl erwartet!",
         platz(3, 1, 2, {3, 4, 1, 1, 1, 1, 1, 1})},
    };
    for (const auto& c : cases) {
        SetzeFixture fixture;
        const std::string output = fixture.setze(c.line);
        PlatzSequence value = c.value;
        for (std::size_t i = 0; i < 8; ++i) {
            // A 0 in the expected rows stands for the default 1. It cannot hide a real value,
            // since row entries lie from 1 to 9.
            if (value.rows[i] == 0) value.rows[i] = 1;
        }
        EXPECT_EQ(value, fixture.params.t_platz) << c.line;
        // The parameter is shown after the message as well. Only the start is compared here,
        // because the rest differs with the stored words.
        EXPECT_TRUE(output.starts_with(std::string(c.message) + "\nT-Platz          (")) << output;
    }
    SetzeFixture fixture;
    // One full comparison: the refused 9 changes nothing, so the default display follows the
    // message.
    EXPECT_EQ("T-Platz [1]: Wert 9 außerhalb von [1, 8]!\n" + t_platz_default,
              fixture.setze("T-Platz (9)"));
}

TEST(StaerkeKind, ChangesOneRowAndShowsItAlone) {
    SetzeFixture fixture;
    // Numbers fill the row from column 1, and columns without a number keep their values, here
    // from the fourth on.
    EXPECT_EQ("Stärke [3]          5    5    5    4    5    5    5    6    6    6    7\n",
              fixture.setze("Stärke [3] 5 5 5"));
    // Starting at column 10, two of the three numbers fit and the third has no column. The 5 5 5
    // from the line before is still there.
    EXPECT_EQ("Stärke [3]          5    5    5    4    5    5    5    6    6    9    9\n",
              fixture.setze("Stärke [3, 10] 9 9 9"));
    EXPECT_EQ("Stärke [4]          0    0    0    0    0    0    0    0    0    9    0\n",
              fixture.setze("st [ 4 , 10 ] 9"));
    // A first column below 1 counts as the first, so 0 writes column 1.
    EXPECT_EQ("Stärke [2]          7    6    5    5    5    6    6    6    7    7    8\n",
              fixture.setze("Stärke [2, 0] 7"));
    // A blank before the "]" is accepted here, while Training refuses it.
    EXPECT_EQ("Stärke [2]          7    1    5    5    5    6    6    6    7    7    8\n",
              fixture.setze("Stärke [2, 2 ] 1"));
    // Column 12 lies behind the last one: the row is shown unchanged and no message comes.
    EXPECT_EQ("Stärke [2]          7    1    5    5    5    6    6    6    7    7    8\n",
              fixture.setze("Stärke [2, 12] 1"));
    // Upper case matches the name, including Ä, and no blank is needed behind the "]". 20 is the
    // highest value allowed.
    EXPECT_EQ("Stärke [9]         20    0    5    5    5    5    5    5    5    5    5\n",
              fixture.setze("STÄRKE [9]20 0   "));
    EXPECT_EQ(all_staerke_rows(), SetzeFixture().setze("Stärke"));
}

TEST(StaerkeKind, FailuresBeforeTheRowShowAllRowsAfterItTheRow) {
    const std::string all = all_staerke_rows();
    // The row number decides what is shown: until it has been read and lies from 1 to 9, a failure
    // prints all nine rows, afterwards just its row. Numbers before the failing one stay stored,
    // so "[3] 1 x" leaves a 1 in column 1, and the message names column 2.
    const std::pair<const char*, std::string> cases[] = {
        {"Stärke 3", "Stärke: '[' erwartet!\n" + all},
        {"Stärke [", "Stärke: Zahl erwartet!\n" + all},
        {"Stärke [x] 1", "Stärke: Zahl erwartet!\n" + all},
        {"Stärke [0]", "Stärke: Index 0 außerhalb von [1, 9]!\n" + all},
        {"Stärke [10] 1", "Stärke: Index 10 außerhalb von [1, 9]!\n" + all},
        {"Stärke [3,", "Stärke [3]: Irgend etwas ist schiefgelaufen!\n" + staerke_lines[2]},
        {"Stärke [3,  \t", "Stärke [3]: Irgend etwas ist schiefgelaufen!\n" + staerke_lines[2]},
        {"Stärke [3 1", "Stärke [3]: ',' oder ']' erwartet!\n" + staerke_lines[2]},
        {"Stärke [3, x] 1", "Stärke [3]: Zahl erwartet!\n" + staerke_lines[2]},
        {"Stärke [3, 2 1", "Stärke [3]: ']' erwartet!\n" + staerke_lines[2]},
        {"Stärke [3] 1 x", "Stärke [3, 2]: Zahl erwartet!\n" +
                               std::string("Stärke [3]          1    6    4    4    5    5    "
                                           "5    6    6    6    7\n")},
        {"Stärke [2] 5 21", "Stärke [2, 2]: Wert 21 außerhalb von [0, 20]!\n" +
                                std::string("Stärke [2]          5    6    5    5    5    6    "
                                            "6    6    7    7    8\n")},
    };
    for (const auto& [line, output] : cases)
        EXPECT_EQ(output, SetzeFixture().setze(line)) << line;
}

TEST(TrainingKind, AddressesARowByAnyAgeOfIt) {
    SetzeFixture fixture;
    EXPECT_EQ("Training [III]      0    0    1    1    1    1    1    1    1    1    1\n",
              fixture.setze("Training [iii] 0 0 1"));
    // VI belongs to the row labelled III, so this changes the row of the line before: column 2
    // goes from 0 back to 1.
    EXPECT_EQ("Training [III]      0    1    1    1    1    1    1    1    1    1    1\n",
              fixture.setze("tr [ VI ] 0 1"));
    // Letter case does not matter in the age text; the label still comes out as tT.
    EXPECT_EQ("Training [tT]       1    1    1    1    0    1    1    1    1    1    1\n",
              fixture.setze("Training [tt, 5] 0"));
    // A blank may stand before the comma. Column 11 is the last, so the second 0 is not stored.
    EXPECT_EQ("Training [X]        1    1    1    1    1    1    1    1    1    1    0\n",
              fixture.setze("Training [X ,11]0 0"));
    // A negative first column is treated as column 1, as for Stärke.
    EXPECT_EQ("Training [II]       0    1    1    1    1    1    1    1    1    1    1\n",
              fixture.setze("Training [ii,-4] 0"));
    EXPECT_EQ(all_training_rows(), SetzeFixture().setze("Training"));
}

TEST(TrainingKind, FailuresShowTheRowOnlyWhenItIsKnown) {
    const std::string all = all_training_rows();
    // Unlike Stärke, a failure behind the comma shows all rows although the message already names
    // the age. A missing "]" right behind the age shows its row, and there message and row may
    // differ: IX is reported, and the row labelled III is printed. The long run of i exceeds the
    // room of 11 letters and is refused by its length alone.
    const std::pair<const char*, std::string> cases[] = {
        {"Training 1", "Training: '[' erwartet!\n" + all},
        {"Training [", "Training: Alter erwartet!\n" + all},
        {"Training [ab] 1", "Training: Alter erwartet!\n" + all},
        {"Training [xi] 1", "Training: Alter erwartet!\n" + all},
        {"Training [iiiiiiiiiii] 1", "Training: Alter erwartet!\n" + all},
        {"Training [iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii] 1",
         "Training: Alter erwartet!\n" + all},
        {"Training [x, 2 ] 1", "Training [X]: ']' erwartet!\n" + all},
        {"Training [x, y] 1", "Training [X]: Zahl erwartet!\n" + all},
        {"Training [x,", "Training [X]: Zahl erwartet!\n" + all},
        {"Training [ix 1", "Training [IX]: ']' erwartet!\n" + training_lines[4]},
        {"Training [nt] 2", "Training [nT, 1]: Wert 2 außerhalb von [0, 1]!\n" + training_lines[1]},
        {"Training [v] 0 2", "Training [V, 2]: Wert 2 außerhalb von [0, 1]!\n" +
                                 std::string("Training [III]      0    1    1    1    1    1    "
                                             "1    1    1    1    1\n")},
        {"Training [viii] 1 -", "Training [VIII, 2]: Zahl erwartet!\n" + training_lines[4]},
    };
    for (const auto& [line, output] : cases)
        EXPECT_EQ(output, SetzeFixture().setze(line)) << line;
}

TEST(RowKinds, ActiveLengthShortensAndRestoresEveryRow) {
    SetzeFixture fixture;
    // The active length is now 3, which limits both the columns shown and the columns that can be
    // written.
    fixture.setze("Anzahl-Runden 3");
    EXPECT_EQ("Stärke [1]          6    6    5\n", fixture.setze("Stärke [1] "));
    // 4 and 5 fall beyond the active length and are not stored; the full row further down proves
    // it.
    EXPECT_EQ("Stärke [1]          1    2    3\n", fixture.setze("Stärke [1] 1 2 3 4 5"));
    // Column 4 exists in storage but is not active, so the 9 is dropped and the row stays as it
    // was.
    EXPECT_EQ("Stärke [1]          1    2    3\n", fixture.setze("Stärke [1, 4] 9"));
    EXPECT_EQ("Training [I]        0    0    0\n", fixture.setze("Training [i] 0 0 0 0"));
    // The Stärke row printed below a Platz is shortened in the same way.
    EXPECT_EQ("T-Platz          (1) 1, 1:    1\nStärke [1]          1    2    3\n",
              fixture.setze("T-Platz"));
    EXPECT_EQ("Training [tT]       1    1    1\n", fixture.setze("Training [tt, 4] 0"));
    EXPECT_EQ("Training [X]        1    1    0\n", fixture.setze("Training [x, 3] 0 0"));
    // Raising the length again uncovers columns 4 to 11, which must still hold their defaults. A
    // number written past the active length above would show up here.
    fixture.setze("Anzahl-Runden 11");
    EXPECT_EQ("Stärke [1]          1    2    3    5    5    6    6    6    7    7    8\n",
              fixture.setze("Stärke [1]"));
    EXPECT_EQ("Training [I]        0    0    0    1    1    1    1    1    1    1    1\n",
              fixture.setze("Training [i]"));
    // Column 3 took the first 0, and the second was not written to column 4.
    EXPECT_EQ("Training [X]        1    1    0    1    1    1    1    1    1    1    1\n",
              fixture.setze("Training [x]"));
}

}  // namespace
}  // namespace kef
