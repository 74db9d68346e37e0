// CSV text for spreadsheets, and writing it as a whole file.
//
// The form, one for every table kef exports:
// - fields separated by ";", what spreadsheets with German settings expect;
// - a field is put in double quotes when it holds ";", a double quote, CR or LF, or begins or
//   ends with a space or a tab (which some readers would strip otherwise); a double quote in
//   it is doubled, as RFC 4180 says. A row of one empty field is written as "" so that it is
//   no empty line;
// - a field that a spreadsheet would take for a formula, one that begins with "=", "+", "-",
//   "@", a tab or a carriage return (a name such as =HYPERLINK(...) would be live when the file
//   is opened), is written with an apostrophe in front, which makes it text (the rule OWASP
//   gives for CSV files); a number, such as -1250, stays a number;
// - every line, the last included, ends with CR LF, as RFC 4180 says;
// - the text is UTF-8, whatever the console's setting: kef's CP437 text is converted, and
//   the file begins with the UTF-8 byte order mark, by which spreadsheets recognise UTF-8
//   (Python's csv module reads it with the encoding "utf-8-sig").
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_name.h"
#include "io/files.h"
#include "text/line.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// One row: its fields in CP437, numbers already written as text.
using CsvRow = std::vector<std::string>;

inline constexpr char csv_separator = ';';
inline constexpr std::string_view csv_line_end = "\r\n";
inline constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

// True when the field must stand in double quotes.
bool csv_needs_quotes(std::string_view field);
// True when the field begins as a formula would and is no number: it gets the apostrophe.
bool csv_needs_text_mark(std::string_view field);
// The field in UTF-8, marked as text and quoted when it needs it.
std::string csv_field(std::string_view field);
// A field that is UTF-8 already, marked as text and quoted when it needs it.
std::string csv_utf8_field(std::string_view utf8);
// The fields of row joined by ";", with the line end.
std::string csv_line(const CsvRow& row);
// The whole text of a file: the byte order mark and one line per row.
std::string csv_text(const std::vector<CsvRow>& rows);

// What a command that exports CSV needs to write its file: the file system, the name that
// file names are completed against, and what tells a file that kef holds open (a command file
// being read, an output file being written; asked with the host's spelling of its name), which
// is never replaced.
struct CsvTarget {
    FileSystem& files;
    FileName reference;
    std::function<bool(const std::string&)> in_use;
};

// What an export came to, and the completed name of its file.
struct Exported {
    Outcome outcome;
    std::string name;
};

// The file word of a command's export completed against the target's reference name, with
// ".csv" where it has no extension.
FileName export_file_name(const CsvTarget& target, const LineText& file_word);

// Writes a command's file under the completed name with write (given the file system and the
// name), unless kef holds that file open. When the file could not be written, reports the
// status that says why to out and gives its outcome.
using FileWriter = std::function<Status(FileSystem&, const FileName&)>;
Exported export_file(const CsvTarget& target, const FileName& completed, const FileWriter& write,
                     Output& out);

}  // namespace kef
