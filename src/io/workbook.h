// Tables for spreadsheets: sheets of typed cells, written as an Office Open XML workbook
// (".xlsx") or, the first sheet alone, as CSV, chosen by the file name a command is given.
//
// The workbook is the one place where kef talks to libxlsxwriter. Each sheet has a bold header
// row that stays in place when scrolling and carries an autofilter, columns as wide as their
// widest text, integer cells for numbers and text cells for words, an optional totals row of
// formulas (beneath the rows, apart by one empty row so that a filter never takes it in, or
// on a sheet of its own, so that a reader that takes a sheet's cells as one table takes the
// rows alone), at most one marked cell, and line charts of its own or another sheet's cells.
// A kef built without the library writes no workbooks: a ".xlsx" name is then refused with a
// message that says so.
//
// The CSV form of a sheet is its header and its rows (not the totals), every cell as text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/csv.h"
#include "io/status.h"
#include "text/line.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// One cell. Texts are CP437, as all of kef's text.
struct SheetCell {
    enum class Kind { empty, text, integer, formula };
    Kind kind = Kind::empty;
    std::string text;          // the text; for a formula the formula, without its "="
    int64_t number = 0;        // the integer; for a formula of a number, its value
    bool text_result = false;  // a formula whose value is text (then in result)
    std::string result;        // the value of a formula of text
    // A text cell that holds UTF-8 in place of CP437: a name as typed, with characters that
    // CP437 lacks. The file holds it as it stands; cell_text gives its CP437 form.
    bool utf8 = false;

    static SheetCell of_text(std::string text);
    static SheetCell of_utf8_text(std::string utf8);
    static SheetCell of_integer(int64_t number);
    // A formula whose value, as kef computed it, is number; readers that do not compute
    // formulas show that value.
    static SheetCell of_formula(std::string formula, int64_t number);
    // A formula whose value is the text result.
    static SheetCell of_text_formula(std::string formula, std::string result);

    friend bool operator==(const SheetCell&, const SheetCell&) = default;
};

using SheetRow = std::vector<SheetCell>;

// A line chart in a sheet: each series a line through cells of the workbook, named as a
// formula names them (cells_range), over the labels of the categories' cells.
struct SheetChart {
    struct Series {
        std::string name;    // CP437, for the legend
        std::string values;  // the cells of its values
    };
    std::string title;       // CP437
    std::string x_title;     // CP437, under the x axis
    std::string y_title;     // CP437, beside the y axis
    std::string categories;  // the cells of the labels along the x axis
    std::vector<Series> series;
    int row = 0;  // the cell of its upper left corner, from 0
    int column = 0;
};

struct Sheet {
    std::string name;                 // the sheet's name, at most 31 characters
    std::vector<std::string> header;  // the titles of the columns
    std::vector<SheetRow> rows;
    // A long table (the squad) is made one row at a time as it is written, in place of rows:
    // made_row_count rows, make_row(index, row) making the row of that index into row (a row
    // used before, whose buffers it may reuse). The sheet is then never held whole.
    std::size_t made_row_count = 0;
    std::function<void(std::size_t index, SheetRow& row)> make_row;
    SheetRow totals;  // formulas over the rows, for the workbook only; empty for none
    // The name of a sheet of their own for the totals, under the same header; empty: beneath
    // the rows. Their formulas then name the rows with the sheet's name (cells_range).
    std::string totals_sheet;
    // The cell that is marked (coloured and bold): the index of a row of rows and of a
    // column; -1 for none.
    int marked_row = -1;
    int marked_column = -1;
    std::vector<SheetChart> charts;

    // The number of rows, held or made.
    std::size_t row_count() const { return make_row ? made_row_count : rows.size(); }
    // The row of index, held or made.
    SheetRow row(std::size_t index) const;
    // Calls visit(index, row) for every row in order; a row that is made lives for its call.
    void each_row(const std::function<void(std::size_t, const SheetRow&)>& visit) const;
};

// The spreadsheet name of a column: 0 is "A", 25 "Z", 26 "AA".
std::string column_letters(int column);
// The cells of a column from the first to the last of the sheet's rows, as a formula names
// them: for column 2 and three rows "C2:C4" (row 1 is the header). For no rows, the row under
// the header alone.
std::string rows_range(int column, std::size_t row_count);
// The cells of a column from one row to another (from 0, the header's row), with the sheet's
// name, fixed as a chart names them: for "Chronik", column 4, rows 1 to 8 "Chronik!$E$2:$E$9".
std::string cells_range(std::string_view sheet, int column, std::size_t first_row,
                        std::size_t last_row);

// The text of a cell as CSV holds it, in CP437: a number in decimal, a formula as its value.
std::string cell_text(const SheetCell& cell);
// The header and the rows as CSV rows.
std::vector<CsvRow> csv_rows_of(const Sheet& sheet);
// The whole CSV file of the sheet (as csv_text of its rows), a UTF-8 cell as it stands.
std::string csv_text_of(const Sheet& sheet);
// The same text a line at a time: the byte order mark, the header's line, one line per row.
bool write_csv_of(const Sheet& sheet, const ByteSink& sink);

// Whether this kef writes workbooks (it was built with libxlsxwriter, which it can load).
bool workbooks_built();
// The shared-object name that kef loads libxlsxwriter by; nullptr in a kef built without it.
const char* workbook_library();
// True when the name ends in ".xlsx", in any letter case.
bool is_workbook_name(std::string_view name);
// The bytes of the sheet as a workbook file. Fails when kef has no workbooks or the library
// failed (a status that names no item), or when the host's directory for temporary files,
// where the library builds the file, cannot be used (a status that names that directory).
Status workbook_bytes(const Sheet& sheet, std::string& bytes);
// The same for several sheets, in their order (at least one).
Status workbook_bytes(const std::vector<Sheet>& sheets, std::string& bytes);
Status workbook_bytes(const std::vector<const Sheet*>& sheets, std::string& bytes);

// A command's table export: the file word is completed against the target's reference name
// with ".csv"; a name ending in ".xlsx" is written as a workbook, any other as CSV. A workbook
// name in a kef without workbooks is refused with a message; a file that kef holds open or
// that cannot be written fails with export_file's messages.
Exported export_sheet(const CsvTarget& target, const LineText& file_word, const Sheet& sheet,
                      Output& out);
// The same for several sheets (at least one): the workbook holds them all, the CSV file the
// first alone.
Exported export_sheets(const CsvTarget& target, const LineText& file_word,
                       const std::vector<Sheet>& sheets, Output& out);
Exported export_sheets(const CsvTarget& target, const LineText& file_word,
                       const std::vector<const Sheet*>& sheets, Output& out);

}  // namespace kef
