#include "io/csv.h"

#include "io/file_name.h"
#include "text/cp437.h"

namespace kef {

bool csv_needs_quotes(std::string_view field) {
    if (field.find_first_of(";\"\r\n") != std::string_view::npos) return true;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !field.empty() && (blank(field.front()) || blank(field.back()));
}

namespace {

// A whole number or a decimal fraction with an optional sign, as kef writes its values.
bool is_number(std::string_view field) {
    if (!field.empty() && (field.front() == '-' || field.front() == '+')) field.remove_prefix(1);
    const std::size_t point = field.find_first_of(".,");
    const std::string_view whole = field.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : field.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(whole) && (point == std::string_view::npos || digits(fraction));
}

}  // namespace

bool csv_needs_text_mark(std::string_view field) {
    return !field.empty() &&
           std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos &&
           !is_number(field);
}

std::string csv_field(std::string_view field) {
    return csv_utf8_field(cp437_to_utf8(field));
}

// The characters that decide the mark and the quotes are ASCII, the same bytes in CP437 and
// UTF-8.
std::string csv_utf8_field(std::string_view utf8) {
    if (csv_needs_text_mark(utf8)) return csv_utf8_field("'" + std::string(utf8));
    if (!csv_needs_quotes(utf8)) return std::string(utf8);
    std::string quoted = "\"";
    for (const char c : utf8) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::string csv_line(const CsvRow& row) {
    if (row.size() == 1 && row.front().empty()) return "\"\"" + std::string(csv_line_end);
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) line.push_back(csv_separator);
        line += csv_field(row[i]);
    }
    line += csv_line_end;
    return line;
}

std::string csv_text(const std::vector<CsvRow>& rows) {
    std::string text(utf8_byte_order_mark);
    for (const CsvRow& row : rows)
        text += csv_line(row);
    return text;
}

FileName export_file_name(const CsvTarget& target, const LineText& file_word) {
    return complete_file_name(file_name_of(file_word), target.reference, ".csv");
}

Exported export_file(const CsvTarget& target, const FileName& completed, const FileWriter& write,
                     Output& out) {
    if (target.in_use(completed.host)) {
        return {report(Status::cannot_open(completed.shown), out), completed.shown};
    }
    // Writing a file and making it last (a workbook closed, the file synced) can take long
    // without a word: what the run wrote so far reaches its file first.
    out.flush_now();
    const Status status = write(target.files, completed);
    return {report(status, out), completed.shown};
}

}  // namespace kef
