/*
 * Tests the spreadsheet names of cells, the choice of file format by extension, the CSV form of a
 * sheet, and exports into an in-memory file system. The pure functions are called directly. The
 * export tests share a fixture whose one-row sheet goes through export_sheet, and they check the
 * outcome, the printed message and the bytes left in the files. What a workbook export must do
 * depends on whether the library was built in, so those checks branch or skip on workbooks_built.
 */
#include "io/workbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/capture.h"
#include "testing/memory_files.h"
#include "testing/optional_parts.h"
#include "text/cp437.h"

namespace kef {
namespace {

TEST(Workbook, NamesColumnsAndRowRangesAsFormulasDo) {
    // The letters have no zero digit: 26 one-letter names and 26 * 26 two-letter names fill 0 to
    // 701, so 702 is the first with three.
    const struct {
        int column;
        const char* letters;
    } columns[] = {{0, "A"},   {12, "M"},  {25, "Z"},   {26, "AA"},
                   {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& c : columns)
        EXPECT_EQ(c.letters, column_letters(c.column)) << c.column;
    // Takes a count of rows: five rows under the header in row 1 end at row 6.
    EXPECT_EQ("B2:B6", rows_range(1, 5));
    EXPECT_EQ("G2:G2", rows_range(6, 1));
    // No rows gives the same range as one row, never a backward "G2:G1".
    EXPECT_EQ("G2:G2", rows_range(6, 0));
    // Takes row indexes from 0 with the header counted, so 1 to 8 become 2 to 9.
    EXPECT_EQ("Chronik!$E$2:$E$9", cells_range("Chronik", 4, 1, 8));
    EXPECT_EQ("Kader!$AA$1:$AA$1", cells_range("Kader", 26, 0, 0));
}

TEST(Workbook, KnowsAWorkbookByItsExtensionInAnyCase) {
    EXPECT_TRUE(is_workbook_name("kader.xlsx"));
    EXPECT_TRUE(is_workbook_name("sub/Kader.XLSX"));
    EXPECT_FALSE(is_workbook_name("kader.csv"));
    EXPECT_FALSE(is_workbook_name("kader.xlsx.csv"));
    EXPECT_FALSE(is_workbook_name("xlsx"));
}

// The CSV form holds the header and the rows, every cell as its text; the totals are the
// workbook's alone.
TEST(Workbook, TheCsvFormOfASheetIsItsHeaderAndRowsAsText) {
    Sheet sheet;
    sheet.header = {"Name", "Wert"};
    sheet.rows = {{SheetCell::of_text("Müller"_cp), SheetCell::of_integer(-12345)},
                  {SheetCell{}, SheetCell::of_formula("1+1", 2)},
                  {SheetCell::of_text_formula("\"a\"&\"b\"", "ab")}};
    // The sum, -12345 + 2, must not turn up in the CSV rows.
    sheet.totals = {SheetCell::of_formula("SUBTOTAL(109,B2:B4)", -12343)};
    EXPECT_EQ((std::vector<CsvRow>{{"Name", "Wert"}, {"Müller"_cp, "-12345"}, {"", "2"}, {"ab"}}),
              csv_rows_of(sheet));
}

struct ExportSheet : ::testing::Test {
    MemoryFileSystem files;
    std::string open_name;
    // Reads open_name at each call, so a test can set it after the fixture is built.
    CsvTarget target{files, {"Standard", "Standard"}, [this](const std::string& name) {
                         return name == open_name;
                     }};
    Sheet sheet;

    ExportSheet() {
        sheet.name = "Kader";
        sheet.header = {"Name", "Wert"};
        sheet.rows = {{SheetCell::of_text("Groß"_cp), SheetCell::of_integer(7)}};
    }

    // Sets name only on success; printed is replaced on every call.
    Outcome export_to(std::string_view word, std::string& name, std::string& printed) {
        Exported exported{Outcome::ok, ""};
        printed = capture_output([&](Output& out) {
            exported = export_sheet(target, LineText::as_is(word), sheet, out);
        });
        if (exported.outcome == Outcome::ok) name = exported.name;
        return exported.outcome;
    }
};

TEST_F(ExportSheet, WritesCsvUnlessTheNameEndsInXlsx) {
    std::string name, printed;
    EXPECT_EQ(Outcome::ok, export_to("kader", name, printed));
    EXPECT_EQ("kader.csv", name);
    EXPECT_EQ("", printed);
    EXPECT_EQ("\xEF\xBB\xBFName;Wert\r\nGroß;7\r\n", files.files["kader.csv"]);

    // Drops "kader.csv", since a refused export leaves name as it was.
    name.clear();
    const Outcome outcome = export_to("kader.xlsx", name, printed);
    if (workbooks_built()) {
        EXPECT_EQ(Outcome::ok, outcome);
        EXPECT_EQ("kader.xlsx", name);
        EXPECT_EQ("", printed);
        EXPECT_TRUE(files.files["kader.xlsx"].starts_with("PK")) << "a zip container";
    } else {
        EXPECT_EQ(Outcome::refused, outcome);
        EXPECT_EQ("", name);
        EXPECT_EQ(
            "kader.xlsx: Arbeitsmappen schreibt dieses kef nicht (ohne libxlsxwriter gebaut).\n",
            printed);
        EXPECT_EQ(0u, files.files.count("kader.xlsx"));
    }
}

TEST_F(ExportSheet, AWorkbookThatKefHoldsOpenOrCannotWriteFailsAndLeavesTheOldFile) {
    KEF_SKIP_UNLESS(workbooks_built(),
                    "kef is built without libxlsxwriter (apt-get install libxlsxwriter-dev, "
                    "then configure again)");
    std::string name, printed;
    open_name = "offen.xlsx";
    files.files["offen.xlsx"] = "alt";
    EXPECT_EQ(Outcome::failed, export_to("offen.xlsx", name, printed));
    EXPECT_EQ("offen.xlsx: Datei kann nicht geöffnet werden.\n"_cp, printed);
    EXPECT_EQ("alt", files.files["offen.xlsx"]);

    files.files["voll.xlsx"] = "alt";
    // The limit is on the temporary name, so the write fails before the old file is replaced.
    files.write_limits["voll.xlsx.tmp"] = 10;
    EXPECT_EQ(Outcome::failed, export_to("voll.xlsx", name, printed));
    EXPECT_EQ("voll.xlsx: Datei kann nicht geschrieben werden.\n", printed);
    EXPECT_EQ("alt", files.files["voll.xlsx"]);
    EXPECT_EQ(0u, files.files.count("voll.xlsx.tmp"));
}

}  // namespace
}  // namespace kef
