#include "io/workbook.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "io/file_name.h"
#include "text/ascii.h"
#include "text/cp437.h"

#if KEF_HAVE_XLSXWRITER
#include <unistd.h>
#include <xlsxwriter.h>

#include "io/shared_library.h"
#endif

namespace kef {

SheetCell SheetCell::of_text(std::string text) {
    SheetCell cell;
    cell.kind = Kind::text;
    cell.text = std::move(text);
    return cell;
}

SheetCell SheetCell::of_utf8_text(std::string utf8) {
    SheetCell cell = of_text(std::move(utf8));
    cell.utf8 = true;
    return cell;
}

SheetCell SheetCell::of_integer(int64_t number) {
    SheetCell cell;
    cell.kind = Kind::integer;
    cell.number = number;
    return cell;
}

SheetCell SheetCell::of_formula(std::string formula, int64_t number) {
    SheetCell cell;
    cell.kind = Kind::formula;
    cell.text = std::move(formula);
    cell.number = number;
    return cell;
}

SheetCell SheetCell::of_text_formula(std::string formula, std::string result) {
    SheetCell cell;
    cell.kind = Kind::formula;
    cell.text = std::move(formula);
    cell.text_result = true;
    cell.result = std::move(result);
    return cell;
}

std::string column_letters(int column) {
    std::string letters;
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
    return letters;
}

std::string rows_range(int column, std::size_t row_count) {
    const std::string letters = column_letters(column);
    const std::size_t last = row_count + 1;
    return letters + "2:" + letters + std::to_string(std::max<std::size_t>(last, 2));
}

std::string cell_text(const SheetCell& cell) {
    switch (cell.kind) {
        case SheetCell::Kind::empty:
            return "";
        case SheetCell::Kind::text: {
            std::string cp437;
            return cell.utf8 && utf8_to_cp437(cell.text, cp437) ? cp437 : cell.text;
        }
        case SheetCell::Kind::integer:
            return std::to_string(cell.number);
        case SheetCell::Kind::formula:
            break;
    }
    return cell.text_result ? cell.result : std::to_string(cell.number);
}

std::string csv_text_of(const Sheet& sheet) {
    std::string text(utf8_byte_order_mark);
    text += csv_line(CsvRow(sheet.header.begin(), sheet.header.end()));
    for (const SheetRow& row : sheet.rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) line.push_back(csv_separator);
            const SheetCell& cell = row[i];
            line += cell.utf8 ? csv_utf8_field(cell.text) : csv_field(cell_text(cell));
        }
        text += row.size() == 1 && line.empty() ? std::string("\"\"") : line;
        text += csv_line_end;
    }
    return text;
}

std::vector<CsvRow> csv_rows_of(const Sheet& sheet) {
    std::vector<CsvRow> rows;
    rows.reserve(sheet.rows.size() + 1);
    rows.emplace_back(sheet.header.begin(), sheet.header.end());
    for (const SheetRow& row : sheet.rows) {
        CsvRow line;
        line.reserve(row.size());
        for (const SheetCell& cell : row)
            line.push_back(cell_text(cell));
        rows.push_back(std::move(line));
    }
    return rows;
}

bool is_workbook_name(std::string_view name) {
    constexpr std::string_view extension = ".xlsx";
    if (name.size() < extension.size()) return false;
    const std::string_view end = name.substr(name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(),
                      [](char a, char b) { return ascii_lower(a) == b; });
}

#if KEF_HAVE_XLSXWRITER

namespace {

// libxlsxwriter, loaded when the first workbook is written: a run that writes none neither loads
// it nor the libraries it brings. Without the library kef writes no workbooks, as a build
// without it.
struct Xlsxwriter {
    decltype(&::worksheet_write_blank) worksheet_write_blank;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_formula_str) worksheet_write_formula_str;
    decltype(&::worksheet_write_formula_num) worksheet_write_formula_num;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_bg_color) format_set_bg_color;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
    decltype(&::worksheet_autofilter) worksheet_autofilter;
    decltype(&::workbook_new) workbook_new;
    decltype(&::workbook_close) workbook_close;
};

std::optional<Xlsxwriter> load_xlsxwriter() {
    void* library = open_shared_library(KEF_XLSXWRITER_SONAME);
    Xlsxwriter found{};
    if (find_shared_function(library, "worksheet_write_blank", found.worksheet_write_blank) &&
        find_shared_function(library, "worksheet_write_string", found.worksheet_write_string) &&
        find_shared_function(library, "worksheet_write_number", found.worksheet_write_number) &&
        find_shared_function(library, "worksheet_write_formula_str",
                             found.worksheet_write_formula_str) &&
        find_shared_function(library, "worksheet_write_formula_num",
                             found.worksheet_write_formula_num) &&
        find_shared_function(library, "workbook_add_worksheet", found.workbook_add_worksheet) &&
        find_shared_function(library, "workbook_add_format", found.workbook_add_format) &&
        find_shared_function(library, "format_set_bold", found.format_set_bold) &&
        find_shared_function(library, "format_set_bg_color", found.format_set_bg_color) &&
        find_shared_function(library, "worksheet_set_column", found.worksheet_set_column) &&
        find_shared_function(library, "worksheet_freeze_panes", found.worksheet_freeze_panes) &&
        find_shared_function(library, "worksheet_autofilter", found.worksheet_autofilter) &&
        find_shared_function(library, "workbook_new", found.workbook_new) &&
        find_shared_function(library, "workbook_close", found.workbook_close)) {
        return found;
    }
    return std::nullopt;
}

// The library once loaded, or nullptr when it cannot be. Loaded once per run.
const Xlsxwriter* loaded_xlsxwriter() {
    return loaded_once<Xlsxwriter, load_xlsxwriter>();
}

// The library while a workbook is written, which is loaded.
const Xlsxwriter& xlsx() {
    return *loaded_xlsxwriter();
}

// The width of a column in characters: its widest text and two more for the filter's button.
std::vector<double> column_widths(const Sheet& sheet) {
    std::size_t columns = sheet.header.size();
    for (const SheetRow& row : sheet.rows)
        columns = std::max(columns, row.size());
    std::vector<std::size_t> widest(columns, 0);
    for (std::size_t i = 0; i < sheet.header.size(); ++i)
        widest[i] = sheet.header[i].size();
    const auto widen = [&widest](const SheetRow& row) {
        for (std::size_t i = 0; i < row.size() && i < widest.size(); ++i)
            widest[i] = std::max(widest[i], cell_text(row[i]).size());
    };
    for (const SheetRow& row : sheet.rows)
        widen(row);
    widen(sheet.totals);
    std::vector<double> widths;
    for (const std::size_t width : widest)
        widths.push_back(static_cast<double>(std::min<std::size_t>(width, 80) + 2));
    return widths;
}

// Writes one cell; false when the library refused it.
bool write_cell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const SheetCell& cell,
                lxw_format* format) {
    switch (cell.kind) {
        case SheetCell::Kind::empty:
            return format == nullptr ||
                   xlsx().worksheet_write_blank(sheet, row, column, format) == LXW_NO_ERROR;
        case SheetCell::Kind::text:
            return xlsx().worksheet_write_string(
                       sheet, row, column,
                       (cell.utf8 ? cell.text : cp437_to_utf8(cell.text)).c_str(),
                       format) == LXW_NO_ERROR;
        case SheetCell::Kind::integer:
            return xlsx().worksheet_write_number(sheet, row, column,
                                                 static_cast<double>(cell.number),
                                                 format) == LXW_NO_ERROR;
        case SheetCell::Kind::formula:
            break;
    }
    const std::string formula = "=" + cp437_to_utf8(cell.text);
    if (cell.text_result) {
        return xlsx().worksheet_write_formula_str(sheet, row, column, formula.c_str(), format,
                                                  cp437_to_utf8(cell.result).c_str()) ==
               LXW_NO_ERROR;
    }
    return xlsx().worksheet_write_formula_num(sheet, row, column, formula.c_str(), format,
                                              static_cast<double>(cell.number)) == LXW_NO_ERROR;
}

// Fills the workbook with the sheet; false when the library refused a part.
bool fill_workbook(lxw_workbook* book, const Sheet& sheet) {
    lxw_worksheet* page = xlsx().workbook_add_worksheet(book, cp437_to_utf8(sheet.name).c_str());
    lxw_format* bold = xlsx().workbook_add_format(book);
    lxw_format* marked = xlsx().workbook_add_format(book);
    if (page == nullptr || bold == nullptr || marked == nullptr) return false;
    xlsx().format_set_bold(bold);
    xlsx().format_set_bold(marked);
    xlsx().format_set_bg_color(marked, 0xC6EFCE);

    bool ok = true;
    const std::vector<double> widths = column_widths(sheet);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const auto column = static_cast<lxw_col_t>(i);
        ok = ok &&
             xlsx().worksheet_set_column(page, column, column, widths[i], nullptr) == LXW_NO_ERROR;
    }
    for (std::size_t i = 0; i < sheet.header.size(); ++i) {
        ok = ok && write_cell(page, 0, static_cast<lxw_col_t>(i),
                              SheetCell::of_text(sheet.header[i]), bold);
    }
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const SheetRow& row = sheet.rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const bool mark = static_cast<int>(r) == sheet.marked_row &&
                              static_cast<int>(c) == sheet.marked_column;
            ok = ok && write_cell(page, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c),
                                  row[c], mark ? marked : nullptr);
        }
    }
    // The totals stand one empty row beneath the rows, outside the filter's range.
    const auto totals_row = static_cast<lxw_row_t>(sheet.rows.size() + 2);
    for (std::size_t c = 0; c < sheet.totals.size(); ++c)
        ok = ok && write_cell(page, totals_row, static_cast<lxw_col_t>(c), sheet.totals[c], bold);
    if (!sheet.header.empty()) {
        xlsx().worksheet_freeze_panes(page, 1, 0);
        ok = ok && xlsx().worksheet_autofilter(
                       page, 0, 0, static_cast<lxw_row_t>(sheet.rows.size()),
                       static_cast<lxw_col_t>(sheet.header.size() - 1)) == LXW_NO_ERROR;
    }
    return ok;
}

// The whole content of a file; none when it cannot be read.
std::optional<std::string> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

bool workbooks_built() {
    return loaded_xlsxwriter() != nullptr;
}

const char* workbook_library() {
    return KEF_XLSXWRITER_SONAME;
}

std::optional<std::string> workbook_bytes(const Sheet& sheet) {
    if (loaded_xlsxwriter() == nullptr) return std::nullopt;
    // The library writes to a file by name: a scratch file of the host's own, made with a name
    // no one else holds, read back and removed, so that the target itself is only ever
    // written by replace_file.
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::temp_directory_path(error);
    if (error) return std::nullopt;
    std::string path = (directory / "kef-XXXXXX.xlsx").string();
    const int descriptor = mkstemps(path.data(), 5);
    if (descriptor < 0) return std::nullopt;
    close(descriptor);

    lxw_workbook* book = xlsx().workbook_new(path.c_str());
    bool ok = book != nullptr && fill_workbook(book, sheet);
    if (book != nullptr) ok = xlsx().workbook_close(book) == LXW_NO_ERROR && ok;
    std::optional<std::string> bytes = ok ? file_bytes(path) : std::nullopt;
    std::remove(path.c_str());
    return bytes;
}

#else

bool workbooks_built() {
    return false;
}

const char* workbook_library() {
    return nullptr;
}

std::optional<std::string> workbook_bytes(const Sheet&) {
    return std::nullopt;
}

#endif

Exported export_sheet(const CsvTarget& target, const LineText& file_word, const Sheet& sheet,
                      Output& out) {
    const FileName completed = export_file_name(target, file_word);
    const bool workbook = is_workbook_name(completed.shown);
    if (workbook && !workbooks_built()) {
        const char* library = workbook_library();
        const Status refused = Status::refused(
            completed.shown,
            library != nullptr
                ? "Arbeitsmappen schreibt dieses kef nicht (" + std::string(library) +
                      " kann nicht geladen werden)."
                : "Arbeitsmappen schreibt dieses kef nicht (ohne libxlsxwriter gebaut).");
        return {report(refused, out), completed.shown};
    }
    const auto write = [&sheet, workbook](FileSystem& files, const FileName& name) {
        if (!workbook) return replace_file(files, name, csv_text_of(sheet));
        const std::optional<std::string> bytes = workbook_bytes(sheet);
        return bytes ? replace_file(files, name, *bytes) : Status::cannot_write(name.shown);
    };
    return export_file(target, completed, write, out);
}

}  // namespace kef
