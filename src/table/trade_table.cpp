/*
 * Loads and prints the trade value table, a fixed grid of ages by levels. The command either
 * prints the table in use or reads a file into a copy, row by row, and puts the copy in its place
 * once every row has been read. A failure carries its line and value position back up to the
 * command, which turns them into the message.
 */
#include "table/trade_table.h"

#include <limits>
#include <string>

#include "io/file_name.h"
#include "player/record.h"
#include "text/cp437.h"
#include "text/cursor.h"

namespace kef {
namespace {

bool only_space_remains(const Cursor& cursor) {
    Cursor probe = cursor;
    probe.skip_space();
    return probe.at_end();
}

// Reads the values of one line into row; gives the position (from 1) of a value that is not
// a number, or 0.
int read_row(std::string_view line, std::array<int32_t, trade_table_columns>& row) {
    // A line may hold fewer values than there are columns: the rest of row keeps what it held.
    // Text after the last column is not looked at.
    Cursor cursor(line);
    for (int column = 0; column < trade_table_columns; ++column) {
        if (only_space_remains(cursor)) return 0;
        const std::optional<int64_t> value = cursor.read_integer();
        // A number outside int32_t counts as not a number: 2147483648 as the third value gives 3,
        // with the first two already stored.
        if (!value || *value < std::numeric_limits<int32_t>::min() ||
            *value > std::numeric_limits<int32_t>::max()) {
            return column + 1;
        }
        row[static_cast<std::size_t>(column)] = static_cast<int32_t>(*value);
        const char next = cursor.peek();
        if (next == '\n' || next == '\r' || cursor.at_end()) return 0;
    }
    return 0;
}

}  // namespace

TableReadResult read_trade_value_table(std::FILE* file, TradeValueTable& table) {
    std::string line;
    for (int row = 0; row < trade_table_rows; ++row) {
        if (read_line(file, line, row == 0 ? LinePlace::first : LinePlace::later) !=
            LineStatus::ok) {
            return {TableReadResult::Kind::missing_line, row + 1, 0};
        }
        if (const int bad = read_row(line, table[static_cast<std::size_t>(row)]); bad != 0) {
            return {TableReadResult::Kind::not_a_number, row + 1, bad};
        }
    }
    return {};
}

void show_trade_value_table(const TradeValueTable& table, Output& out) {
    out.print("Handelswert-Tabelle\n");
    out.print("%6s", "Stufe");
    for (int level = 0; level < trade_table_columns; ++level)
        out.print(" %4d", level);
    out.print("\n");
    for (int row = 0; row < trade_table_rows; ++row) {
        // Row 0 stands for age -1, row 1 for age 0, and so on.
        const std::string age(age_text(static_cast<int16_t>(row - 1)));
        out.print("%-6s", age.c_str());
        for (const int32_t value : table[static_cast<std::size_t>(row)])
            out.print(" %4ld", static_cast<long>(value));
        out.print("\n");
    }
    out.print("\n");
}

GhwResult ghw_command(TradeValueTable& table, FileSystem& files, Output& out,
                      const FileName& input_name, const FileName& word) {
    if (word.shown.empty()) {
        show_trade_value_table(table, out);
        return {Outcome::ok, true};
    }
    const FileName completed = complete_file_name(word, input_name, ".dat");
    const std::string& name = completed.shown;
    // The file may be a FIFO, whose opening and reading wait for its writer: what the run wrote
    // so far reaches its file first.
    out.flush_now();
    const OpenedFile opened = open_for_reading(files, completed);
    if (!opened.status.ok()) return {report(opened.status, out), false};
    // Starting from the current table gives the values that a short line leaves out their present
    // value, and a failed read leaves table as it was.
    TradeValueTable loaded = table;
    const TableReadResult result = read_trade_value_table(opened.file, loaded);
    files.close(opened.file);
    // The line of the file that failed, as "name:line".
    const auto place = [&] {
        std::string text = name;
        append_format(text, ":%d", result.line);
        return text;
    };
    switch (result.kind) {
        case TableReadResult::Kind::ok:
            table = loaded;
            out.print("%s: neue GHW-Tabelle\n", name.c_str());
            return {Outcome::ok, true};
        case TableReadResult::Kind::missing_line:
            return {report(Status::failed(place(), "Zeile kann nicht gelesen werden."), out), true};
        case TableReadResult::Kind::not_a_number: {
            std::string text;
            append_format(text, "%d. Wert kann nicht als Zahl interpretiert werden.", result.value);
            return {report(Status::failed(place(), text), out), true};
        }
    }
    // Each case above returns, so only a kind that none of them names gets here.
    return {Outcome::failed, true};
}

}  // namespace kef
