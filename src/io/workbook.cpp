#include "io/workbook.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <utility>

#include "io/file_name.h"
#include "text/ascii.h"
#include "text/cp437.h"

#if KEF_HAVE_XLSXWRITER
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>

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

std::string cells_range(std::string_view sheet, int column, std::size_t first_row,
                        std::size_t last_row) {
    const std::string letters = column_letters(column);
    return std::string(sheet) + "!$" + letters + "$" + std::to_string(first_row + 1) + ":$" +
           letters + "$" + std::to_string(last_row + 1);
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

SheetRow Sheet::row(std::size_t index) const {
    if (!make_row) return rows.at(index);
    SheetRow made;
    make_row(index, made);
    return made;
}

void Sheet::each_row(const std::function<void(std::size_t, const SheetRow&)>& visit) const {
    if (!make_row) {
        for (std::size_t index = 0; index < rows.size(); ++index)
            visit(index, rows[index]);
        return;
    }
    SheetRow made;
    for (std::size_t index = 0; index < made_row_count; ++index) {
        make_row(index, made);
        visit(index, made);
    }
}

namespace {

// Appends a text as a field of CSV, as csv_field (of CP437) or csv_utf8_field (of UTF-8) give it.
void append_csv_text(std::string& line, std::string_view text, bool utf8) {
    if (csv_needs_text_mark(text) || csv_needs_quotes(text)) {
        line += utf8 ? csv_utf8_field(text) : csv_field(text);
    } else if (utf8) {
        line.append(text);
    } else {
        append_cp437_as_utf8(line, text);
    }
}

// Appends the cell as a field of CSV: its text as cell_text gives it (a UTF-8 cell as it
// stands), a number written straight into the line.
void append_csv_cell(std::string& line, const SheetCell& cell) {
    switch (cell.kind) {
        case SheetCell::Kind::empty:
            return;
        case SheetCell::Kind::text:
            append_csv_text(line, cell.text, cell.utf8);
            return;
        case SheetCell::Kind::integer:
        case SheetCell::Kind::formula:
            break;
    }
    if (cell.text_result) {
        append_csv_text(line, cell.result, false);
        return;
    }
    char digits[24];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, cell.number).ptr);
}

}  // namespace

bool write_csv_of(const Sheet& sheet, const ByteSink& sink) {
    std::string line(utf8_byte_order_mark);
    line += csv_line(CsvRow(sheet.header.begin(), sheet.header.end()));
    bool written = sink(line);
    sheet.each_row([&](std::size_t, const SheetRow& row) {
        if (!written) return;
        line.clear();
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) line.push_back(csv_separator);
            append_csv_cell(line, row[i]);
        }
        if (row.size() == 1 && line.empty()) line = "\"\"";
        line += csv_line_end;
        written = sink(line);
    });
    return written;
}

std::string csv_text_of(const Sheet& sheet) {
    std::string text;
    write_csv_of(sheet, [&text](std::string_view piece) {
        text += piece;
        return true;
    });
    return text;
}

std::vector<CsvRow> csv_rows_of(const Sheet& sheet) {
    std::vector<CsvRow> rows;
    rows.reserve(sheet.row_count() + 1);
    rows.emplace_back(sheet.header.begin(), sheet.header.end());
    sheet.each_row([&rows](std::size_t, const SheetRow& row) {
        CsvRow line;
        line.reserve(row.size());
        for (const SheetCell& cell : row)
            line.push_back(cell_text(cell));
        rows.push_back(std::move(line));
    });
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
    decltype(&::workbook_new_opt) workbook_new_opt;
    decltype(&::workbook_close) workbook_close;
    decltype(&::workbook_add_chart) workbook_add_chart;
    decltype(&::chart_add_series) chart_add_series;
    decltype(&::chart_series_set_name) chart_series_set_name;
    decltype(&::chart_title_set_name) chart_title_set_name;
    decltype(&::chart_axis_set_name) chart_axis_set_name;
    decltype(&::worksheet_insert_chart) worksheet_insert_chart;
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
        find_shared_function(library, "workbook_new_opt", found.workbook_new_opt) &&
        find_shared_function(library, "workbook_close", found.workbook_close) &&
        find_shared_function(library, "workbook_add_chart", found.workbook_add_chart) &&
        find_shared_function(library, "chart_add_series", found.chart_add_series) &&
        find_shared_function(library, "chart_series_set_name", found.chart_series_set_name) &&
        find_shared_function(library, "chart_title_set_name", found.chart_title_set_name) &&
        find_shared_function(library, "chart_axis_set_name", found.chart_axis_set_name) &&
        find_shared_function(library, "worksheet_insert_chart", found.worksheet_insert_chart)) {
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
    std::vector<std::size_t> widest(sheet.header.size(), 0);
    for (std::size_t i = 0; i < sheet.header.size(); ++i)
        widest[i] = sheet.header[i].size();
    sheet.each_row([&widest](std::size_t, const SheetRow& row) {
        if (row.size() > widest.size()) widest.resize(row.size(), 0);
        for (std::size_t i = 0; i < row.size(); ++i)
            widest[i] = std::max(widest[i], cell_text(row[i]).size());
    });
    for (std::size_t i = 0; i < sheet.totals.size() && i < widest.size(); ++i)
        widest[i] = std::max(widest[i], cell_text(sheet.totals[i]).size());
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

// The formats that the sheets share.
struct Formats {
    lxw_format* bold = nullptr;
    lxw_format* marked = nullptr;
};

// Sets the columns' widths and the header, which stays in place when scrolling; with a filter
// over rows rows beneath it, when filtered.
bool begin_page(lxw_worksheet* page, const Sheet& sheet, std::size_t rows, bool filtered,
                const Formats& formats) {
    bool ok = true;
    const std::vector<double> widths = column_widths(sheet);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const auto column = static_cast<lxw_col_t>(i);
        ok = ok &&
             xlsx().worksheet_set_column(page, column, column, widths[i], nullptr) == LXW_NO_ERROR;
    }
    // The library writes the sheet row by row, forgetting each row it is past: what spans the
    // rows comes first.
    if (!sheet.header.empty()) {
        xlsx().worksheet_freeze_panes(page, 1, 0);
        if (filtered) {
            ok = ok && xlsx().worksheet_autofilter(
                           page, 0, 0, static_cast<lxw_row_t>(rows),
                           static_cast<lxw_col_t>(sheet.header.size() - 1)) == LXW_NO_ERROR;
        }
    }
    for (std::size_t i = 0; i < sheet.header.size(); ++i) {
        ok = ok && write_cell(page, 0, static_cast<lxw_col_t>(i),
                              SheetCell::of_text(sheet.header[i]), formats.bold);
    }
    return ok;
}

bool write_totals(lxw_worksheet* page, lxw_row_t row, const Sheet& sheet, const Formats& formats) {
    bool ok = true;
    for (std::size_t c = 0; c < sheet.totals.size(); ++c)
        ok = ok && write_cell(page, row, static_cast<lxw_col_t>(c), sheet.totals[c], formats.bold);
    return ok;
}

bool insert_chart(lxw_workbook* book, lxw_worksheet* page, const SheetChart& chart) {
    lxw_chart* drawn = xlsx().workbook_add_chart(book, LXW_CHART_LINE);
    if (drawn == nullptr) return false;
    xlsx().chart_title_set_name(drawn, cp437_to_utf8(chart.title).c_str());
    xlsx().chart_axis_set_name(drawn->x_axis, cp437_to_utf8(chart.x_title).c_str());
    xlsx().chart_axis_set_name(drawn->y_axis, cp437_to_utf8(chart.y_title).c_str());
    for (const SheetChart::Series& series : chart.series) {
        lxw_chart_series* line =
            xlsx().chart_add_series(drawn, ("=" + cp437_to_utf8(chart.categories)).c_str(),
                                    ("=" + cp437_to_utf8(series.values)).c_str());
        if (line == nullptr) return false;
        xlsx().chart_series_set_name(line, cp437_to_utf8(series.name).c_str());
    }
    return xlsx().worksheet_insert_chart(page, static_cast<lxw_row_t>(chart.row),
                                         static_cast<lxw_col_t>(chart.column),
                                         drawn) == LXW_NO_ERROR;
}

// Adds the sheet to the workbook, with its totals' sheet when it has one; false when the
// library refused a part.
bool add_sheet(lxw_workbook* book, const Sheet& sheet, const Formats& formats) {
    lxw_worksheet* page = xlsx().workbook_add_worksheet(book, cp437_to_utf8(sheet.name).c_str());
    if (page == nullptr) return false;
    bool ok = begin_page(page, sheet, sheet.row_count(), true, formats);
    for (const SheetChart& chart : sheet.charts)
        ok = ok && insert_chart(book, page, chart);
    sheet.each_row([&](std::size_t r, const SheetRow& row) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            const bool mark = static_cast<int>(r) == sheet.marked_row &&
                              static_cast<int>(c) == sheet.marked_column;
            ok = ok && write_cell(page, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c),
                                  row[c], mark ? formats.marked : nullptr);
        }
    });
    if (sheet.totals.empty()) return ok;
    if (sheet.totals_sheet.empty()) {
        // The totals stand one empty row beneath the rows, outside the filter's range.
        return write_totals(page, static_cast<lxw_row_t>(sheet.row_count() + 2), sheet, formats) &&
               ok;
    }
    lxw_worksheet* totals =
        xlsx().workbook_add_worksheet(book, cp437_to_utf8(sheet.totals_sheet).c_str());
    return totals != nullptr && begin_page(totals, sheet, 0, false, formats) &&
           write_totals(totals, 1, sheet, formats) && ok;
}

// Fills the workbook with the sheets; false when the library refused a part.
bool fill_workbook(lxw_workbook* book, const std::vector<const Sheet*>& sheets) {
    Formats formats{xlsx().workbook_add_format(book), xlsx().workbook_add_format(book)};
    if (formats.bold == nullptr || formats.marked == nullptr) return false;
    xlsx().format_set_bold(formats.bold);
    xlsx().format_set_bold(formats.marked);
    xlsx().format_set_bg_color(formats.marked, 0xC6EFCE);
    bool ok = true;
    for (const Sheet* sheet : sheets)
        ok = ok && add_sheet(book, *sheet, formats);
    return ok;
}

// The file that the library writes a workbook to, which it opens by a name: a file without a
// name (O_TMPFILE) in the host's directory for temporary files, which the library opens by the
// name of its descriptor (/proc/self/fd/N), so that a kill at any moment leaves no file with
// the squad's data behind. Where the system has no such files, the file has a unique name,
// which is removed as soon as the library holds the file open.
class Scratch {
  public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        forget_name();
        if (descriptor_ >= 0) close(descriptor_);
    }

    // Makes the file in directory; false when it cannot be made there.
    bool make(const std::string& directory) {
        descriptor_ = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (descriptor_ >= 0) {
            name_ = "/proc/self/fd/" + std::to_string(descriptor_);
            if (access(name_.c_str(), W_OK) == 0) return true;
            close(descriptor_);  // no /proc to name it by
        }
        name_ = directory + "/kef-XXXXXX.xlsx";
        descriptor_ = mkostemps(name_.data(), 5, O_CLOEXEC);
        named_ = descriptor_ >= 0;
        return named_;
    }
    // The name that the library opens the file by.
    const std::string& name() const { return name_; }
    // Removes the file's own name, if it has one: the library holds it open.
    void forget_name() {
        if (named_) unlink(name_.c_str());
        named_ = false;
    }
    // The whole content of the file; none when it cannot be read.
    std::optional<std::string> bytes() const {
        struct stat info;
        if (fstat(descriptor_, &info) != 0) return std::nullopt;
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = pread(descriptor_, bytes.data() + done, bytes.size() - done,
                                      static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return std::nullopt;
            done += static_cast<std::size_t>(got);
        }
        return bytes;
    }

  private:
    int descriptor_ = -1;
    std::string name_;
    bool named_ = false;
};

// The host's directory for temporary files: the first of TMPDIR, TMP, TEMP and TEMPDIR that is
// set (read as secure_getenv reads them, so that a privileged run takes none of them), else
// /tmp. It must be a directory, a symbolic link followed; false when it is none or cannot be
// looked at.
bool temporary_directory(std::string& directory) {
    const char* named = nullptr;
    for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        named = secure_getenv(variable);
        if (named != nullptr) break;
    }
    std::string candidate = named != nullptr ? named : "/tmp";
    struct stat status {};
    if (::stat(candidate.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    directory = std::move(candidate);
    return true;
}

// The directory for temporary files as a message names it: in CP437, as kef's texts.
std::string shown_directory(const std::string& directory) {
    std::string shown;
    return utf8_to_cp437(directory, shown) ? shown : directory;
}

}  // namespace

bool workbooks_built() {
    return loaded_xlsxwriter() != nullptr;
}

const char* workbook_library() {
    return KEF_XLSXWRITER_SONAME;
}

Status workbook_bytes(const Sheet& sheet, std::string& bytes) {
    return workbook_bytes(std::vector<const Sheet*>{&sheet}, bytes);
}

Status workbook_bytes(const std::vector<Sheet>& sheets, std::string& bytes) {
    std::vector<const Sheet*> pointers;
    for (const Sheet& sheet : sheets)
        pointers.push_back(&sheet);
    return workbook_bytes(pointers, bytes);
}

Status workbook_bytes(const std::vector<const Sheet*>& sheets, std::string& bytes) {
    if (loaded_xlsxwriter() == nullptr) return Status::failed({}, "ohne libxlsxwriter");
    // The library builds the workbook in the host's directory for temporary files, in files of
    // its own for the rows (which it writes row by row, so that a sheet of any length takes
    // little memory) and in the scratch file, which is read back: the target itself is only
    // ever written by replace_file.
    std::string directory;
    const bool found = temporary_directory(directory);
    if (!found) {
        const char* tmpdir = std::getenv("TMPDIR");
        directory = tmpdir != nullptr ? tmpdir : "";
    }
    Scratch scratch;
    if (!found || !scratch.make(directory)) {
        return Status::failed(shown_directory(directory),
                              "Verzeichnis für temporäre Dateien kann nicht benutzt werden."_cp);
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = directory.data();
    lxw_workbook* book = xlsx().workbook_new_opt(scratch.name().c_str(), &options);
    scratch.forget_name();
    bool ok = book != nullptr && fill_workbook(book, sheets);
    if (book != nullptr) ok = xlsx().workbook_close(book) == LXW_NO_ERROR && ok;
    std::optional<std::string> read = ok ? scratch.bytes() : std::nullopt;
    if (!read) return Status::failed({}, "Arbeitsmappe kann nicht gebaut werden.");
    bytes = std::move(*read);
    return {};
}

#else

bool workbooks_built() {
    return false;
}

const char* workbook_library() {
    return nullptr;
}

Status workbook_bytes(const Sheet&, std::string&) {
    return Status::failed({}, "ohne libxlsxwriter");
}

Status workbook_bytes(const std::vector<Sheet>&, std::string&) {
    return Status::failed({}, "ohne libxlsxwriter");
}

Status workbook_bytes(const std::vector<const Sheet*>&, std::string&) {
    return Status::failed({}, "ohne libxlsxwriter");
}

#endif

Exported export_sheet(const CsvTarget& target, const LineText& file_word, const Sheet& sheet,
                      Output& out) {
    return export_sheets(target, file_word, std::vector<const Sheet*>{&sheet}, out);
}

Exported export_sheets(const CsvTarget& target, const LineText& file_word,
                       const std::vector<Sheet>& sheets, Output& out) {
    std::vector<const Sheet*> pointers;
    for (const Sheet& sheet : sheets)
        pointers.push_back(&sheet);
    return export_sheets(target, file_word, pointers, out);
}

Exported export_sheets(const CsvTarget& target, const LineText& file_word,
                       const std::vector<const Sheet*>& sheets, Output& out) {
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
    const auto write = [&sheets, workbook](FileSystem& files, const FileName& name) {
        if (!workbook) {
            // The CSV file holds the first sheet.
            const Sheet& first = *sheets.front();
            return replace_file(
                files, name, [&first](const ByteSink& sink) { return write_csv_of(first, sink); });
        }
        std::string bytes;
        Status built = workbook_bytes(sheets, bytes);
        // A failure in the directory for temporary files names that directory; any other
        // failure of the library is the target's.
        if (!built.ok() && built.item().empty()) return Status::cannot_write(name.shown);
        return built.ok() ? replace_file(files, name, bytes) : built;
    };
    return export_file(target, completed, write, out);
}

}  // namespace kef
