// `plan`: the planning grid of the current player as a report, or as a CSV file.
//
//     plan            the player's value line, the grid of RV values (rows: training up to
//                     an age, "nie" never; columns: the sale at an age, "nie" never) with the
//                     best course marked "*" and named in words, what he will have become at
//                     each sale of the best training row, and a bar chart of the best RV value
//                     for each sale age; every line within 80 columns (the grid in blocks of
//                     columns where it is wider, the short display where the full one does
//                     not fit, the sentence broken at blanks)
//     plan -c Datei   the grid as a CSV file (default extension ".csv", completed against the
//                     output name as `aus` completes it), or as a workbook when the name ends
//                     in ".xlsx"
//
// The file name is the first word after c that does not begin with "-"; case matters.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "io/csv.h"
#include "io/workbook.h"
#include "params/parameters.h"
#include "player/record.h"
#include "table/trade_table.h"
#include "text/line.h"
#include "text/options.h"
#include "text/outcome.h"
#include "text/output.h"
#include "text/output_buffer.h"
#include "valuation/plan.h"
#include "valuation/valuation.h"

namespace kef {

// The options of `plan`.
inline constexpr CommandOption plan_options[] = {
    {'c', OptionWord::required, "CSV-Datei"},
};

// The parts of the report.
// What the grid's table and its chart read of the grid's values: the width of their value
// columns (the widest value of the grid, at least that of an age), the best RV value of each
// sale column (the highest of its rows) and the values themselves.
struct GridValues {
    int width = 4;
    std::array<int32_t, plan_capacity> column_best{};
    // The RV value of every cell, by row and column.
    std::array<std::array<int32_t, plan_capacity>, plan_capacity> rv;
};
GridValues grid_values(const PlanGrid& grid);
void print_plan_grid(OutputBuffer& text, const PlanGrid& grid, const GridValues& values);
// The sentence of the best course, which valued holds (value_along of grid.best).
void print_best_course(OutputBuffer& text, const PlanGrid& grid, const WertResult& best);
void print_best_row_sales(OutputBuffer& text, const PlanGrid& grid);
void print_plan_chart(OutputBuffer& text, const PlanGrid& grid, const GridValues& values);

// The row that the report's sales follow: the best course's, or "nie" when that course is no
// cell of the grid.
int best_training_row(const PlanGrid& grid);

// The value header and the value line of valued, as `wert` prints them, with the short display
// where the full one would push them past 80 columns.
void print_plan_values(Output& out, const PlayerRecord& player, const WertResult& valued);

// The sheet "Plan" of the grid: a header row of the sale ages, then one row per training
// limit, its label as text and its values as integers; the best course's cell is marked.
Sheet plan_sheet(const PlanGrid& grid);

// The handler of "plan": rest is the text behind the command word. A refusal gives refused,
// a file that could not be written failed.
Outcome plan_command(const PlayerRecord& player, const Parameters& params,
                     const TradeValueTable& table, const CsvTarget& target, Output& out,
                     const LineText& rest);
// The same, with what earlier valuations under the same parameters computed.
Outcome plan_command(ValuationCache& cache, const PlayerRecord& player, const Parameters& params,
                     const TradeValueTable& table, const CsvTarget& target, Output& out,
                     const LineText& rest);

}  // namespace kef
