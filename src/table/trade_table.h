// The trade value table: base trade values by age (rows "tt" to v) and level (columns 0 to
// 13), its built-in contents, its text file and its display, and the `ghw` command.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "io/file_name.h"
#include "io/files.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

inline constexpr int trade_table_rows = 7;
inline constexpr int trade_table_columns = 14;

// Row r belongs to the age r - 1 (row 6, age v, also serves every older age); column k to
// the level k.
using TradeValueTable = std::array<std::array<int32_t, trade_table_columns>, trade_table_rows>;

inline constexpr TradeValueTable builtin_trade_value_table = {{
    {200, 500, 800, 1150, 1550, 2000, 2500, 3100, 3800, 4600, 5500, 6500, 7600, 8800},
    {150, 400, 700, 1050, 1450, 1900, 2400, 3000, 3700, 4500, 5400, 6400, 7500, 8700},
    {0, 80, 160, 250, 350, 600, 1200, 1800, 2100, 2500, 3000, 3600, 4300, 5100},
    {0, 60, 120, 190, 270, 430, 750, 1000, 1300, 1650, 2050, 2550, 3150, 3850},
    {0, 40, 80, 130, 190, 330, 500, 800, 1100, 1450, 1850, 2300, 2850, 3450},
    {0, 20, 40, 70, 110, 230, 400, 750, 1050, 1350, 1750, 2200, 2750, 3350},
    {0, 0, 0, 10, 30, 130, 350, 700, 1000, 1300, 1700, 2150, 2700, 3300},
}};

// The outcome of reading a table file; lines and values count from 1.
struct TableReadResult {
    enum class Kind { ok, missing_line, not_a_number };
    Kind kind = Kind::ok;
    int line = 0;
    int value = 0;
};

// Reads seven lines of up to 14 numbers each into table, which the caller discards on failure.
TableReadResult read_trade_value_table(std::FILE* file, TradeValueTable& table);

// Writes the table with its heading and a closing empty line.
void show_trade_value_table(const TradeValueTable& table, Output& out);

// `ghw`: loads the table from the file that word names (the first word of the command's text,
// completed against input_name with ".dat"), or shows it when word is empty. A load that fails
// leaves the table as it was, reports why and gives failed; opened tells whether the file could
// be opened at all (a missing default table is no error).
struct GhwResult {
    Outcome outcome;
    bool opened;
};
GhwResult ghw_command(TradeValueTable& table, FileSystem& files, Output& out,
                      const FileName& input_name, const FileName& word);

}  // namespace kef
