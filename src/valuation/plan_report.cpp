#include "valuation/plan_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "io/workbook.h"
#include "player/display.h"
#include "text/chart.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "text/numbers.h"
#include "text/output_buffer.h"
#include "text/table_layout.h"
#include "valuation/wert.h"

namespace kef {
namespace {

// Every line of the report fits an 80-column terminal.
constexpr std::size_t report_columns = table_columns;
// The row labels of the grid: "%-5s ".
constexpr int grid_label_width = 6;

// The heading of a training row or a sale column: its age in display form, or "nie".
std::string_view row_heading(const PlanGrid& grid, int row) {
    return row == 0 ? "nie" : age_text(grid.training_age(row));
}

std::string_view column_heading(const PlanGrid& grid, int column) {
    return column == grid.column_count - 1 ? "nie" : age_text(grid.sale_age(column));
}

int32_t rv_of(const PlanGrid& grid, int row, int column) {
    return grid.cell(row, column).summary.rv_value;
}

}  // namespace

GridValues grid_values(const PlanGrid& grid) {
    // The widest value of the grid is its highest or its lowest.
    GridValues values;
    int32_t low = rv_of(grid, 0, 0);
    int32_t high = low;
    for (int column = 0; column < grid.column_count; ++column) {
        int32_t best = rv_of(grid, 0, column);
        for (int row = 0; row < grid.row_count; ++row) {
            const int32_t value = rv_of(grid, row, column);
            values.rv[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = value;
            best = std::max(best, value);
            low = std::min(low, value);
        }
        high = std::max(high, best);
        values.column_best[static_cast<std::size_t>(column)] = best;
    }
    values.width = std::max({4, decimal_width(low), decimal_width(high)});
    return values;
}

namespace {

// Writes the grid as a CSV file or, for a name ending in ".xlsx", a workbook.
Outcome write_file(const PlanGrid& grid, const LineText& file, const CsvTarget& target,
                   Output& out) {
    const Exported exported = export_sheet(target, file, plan_sheet(grid), out);
    if (exported.outcome == Outcome::ok) {
        out.print("%s: Plan geschrieben.\n", exported.name.c_str());
    }
    return exported.outcome;
}

// Prints text in lines of at most 80 columns, broken at blanks; the lines after the first
// begin with indent blanks. A word longer than a line stands alone in its line. A line is the
// text from its first word to its last as it stands, blanks between included.
void print_wrapped(OutputBuffer& lines, std::string_view text, std::size_t indent) {
    if (text.size() <= report_columns) {
        lines.text(text).text('\n');
        return;
    }
    std::size_t lead = 0;        // the blanks before the line's text
    std::size_t line_begin = 0;  // where the line's text begins in text
    std::size_t line_end = 0;    // and ends
    bool has_word = false;
    for (std::size_t start = 0;;) {
        const std::size_t blank = text.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
        if (has_word && lead + (line_end - line_begin) + 1 + (end - start) > report_columns) {
            lines.fill(' ', lead).text(text.substr(line_begin, line_end - line_begin)).text('\n');
            lead = indent;
            line_begin = start;
        }
        line_end = end;
        has_word = true;
        if (end == text.size()) break;
        start = end + 1;
    }
    lines.fill(' ', lead).text(text.substr(line_begin, line_end - line_begin)).text('\n');
}

}  // namespace

void print_plan_grid(OutputBuffer& text, const PlanGrid& grid, const GridValues& values) {
    const int width = values.width;
    const auto cell_width = static_cast<std::size_t>(width);
    const int per_block =
        std::max(1, (static_cast<int>(report_columns) - grid_label_width) / (width + 2));
    text.text("RV-Wert nach Training bis Alter (Zeilen) und Verkauf im Alter (Spalten):\n");
    for (int first = 0; first < grid.column_count; first += per_block) {
        const int end = std::min(grid.column_count, first + per_block);
        if (first > 0) text.text('\n');
        // A line is its label in 6 columns, then a field of width + 2 per column: a blank, the
        // age or the value right-aligned (no value is wider than the width) and a blank or the
        // mark of the best.
        const std::size_t field = cell_width + 2;
        const std::size_t row_length =
            grid_label_width + field * static_cast<std::size_t>(end - first) + 1;
        char* const heading_line = text.blanks_in_place(row_length);
        std::memcpy(heading_line, "Alter", 5);
        char* heading_end = heading_line + grid_label_width;
        for (int column = first; column < end; ++column) {
            heading_end += field;
            const std::string_view heading = column_heading(grid, column);
            std::memcpy(heading_end - 1 - heading.size(), heading.data(), heading.size());
        }
        heading_line[row_length - 1] = '\n';
        for (int row = 0; row < grid.row_count; ++row) {
            const auto& rv_row = values.rv[static_cast<std::size_t>(row)];
            char* const line = text.blanks_in_place(row_length);
            const std::string_view label = row_heading(grid, row).substr(0, 5);
            std::memcpy(line, label.data(), label.size());
            char* field_end = line + grid_label_width;
            for (int column = first; column < end; ++column) {
                field_end += field;
                put_number_before(field_end - 1, rv_row[static_cast<std::size_t>(column)]);
                if (row == grid.best_row && column == grid.best_column) field_end[-1] = '*';
            }
            line[row_length - 1] = '\n';
        }
    }
}

void print_best_course(OutputBuffer& text, const PlanGrid& grid, const WertResult& best) {
    const std::string_view lead = grid.best_row >= 0 ? "Am besten (*): " : "Am besten: ";
    // The sentence is put together in a buffer of its own and broken into lines from there;
    // what of a long one went out as that buffer filled went to spilled.
    std::string spilled;
    OutputBuffer built(spilled);
    built.text(lead);
    print_career_sentence(built, best);
    built.text('.');
    if (spilled.empty()) {
        print_wrapped(text, built.take(), lead.size());
    } else {
        built.flush();
        print_wrapped(text, spilled, lead.size());
    }
}

int best_training_row(const PlanGrid& grid) {
    return grid.best_row >= 0 ? grid.best_row : 0;
}

void print_best_row_sales(OutputBuffer& text, const PlanGrid& grid) {
    const int row = best_training_row(grid);
    if (row == 0) {
        text.text("Ohne Training, Verkauf im Alter:\n");
    } else {
        text.text("Bei Training bis Alter ").text(row_heading(grid, row));
        text.text(", Verkauf im Alter:\n");
    }
    text.text("Alter  ").right("NL-Erlös"_cp, 8).text("  Spieler\n");
    // The full displays where every one fits beside the first two columns, else the short.
    // The columns sold after the career's end share its course, and its display.
    constexpr std::size_t before_display = 5 + 2 + 8 + 2;
    // One display per course, put together in the column where the course begins.
    std::array<std::array<char, report_display_limit>, plan_capacity> room;
    std::array<std::string_view, plan_capacity> displays;
    std::array<std::size_t, plan_capacity> display_of{};
    bool full = true;
    for (int column = 0; column < grid.column_count; ++column) {
        const auto at = static_cast<std::size_t>(column);
        if (column > 0 && grid.course_of(row, column) == grid.course_of(row, column - 1)) {
            display_of[at] = display_of[at - 1];
            continue;
        }
        display_of[at] = at;
        displays[at] = std::string_view(
            room[at].data(), put_player_display(room[at], grid.cell(row, column).player));
        full = full && before_display + displays[at].size() <= report_columns;
    }
    for (int column = 0; column < grid.column_count; ++column) {
        const auto at = static_cast<std::size_t>(column);
        const PlanCell& cell = grid.cell(row, column);
        // The age in 5 columns, two blanks, the proceeds right-aligned to 8 and two blanks;
        // proceeds wider than 8 push the display on.
        const int32_t proceeds = cell.summary.nl_proceeds;
        const bool sold = cell.sale_age < no_sale;
        const bool fits = !sold || (proceeds > -10'000'000 && proceeds < 100'000'000);
        if (fits) {
            char* const line = text.blanks_in_place(before_display);
            const std::string_view age = column_heading(grid, column);
            std::memcpy(line, age.data(), age.size());
            if (sold) {
                put_number_before(line + 15, proceeds);
            } else {
                line[14] = '-';
            }
        } else {
            text.left(column_heading(grid, column), 7).number(proceeds, 8).text("  ");
        }
        if (full) {
            text.text(displays[display_of[at]]);
        } else if (display_of[at] == at) {
            // The short display takes the full one's place for the columns that share it.
            const std::span<char> short_room = std::span(room[at]).first(short_display_limit);
            displays[at] = std::string_view(room[at].data(),
                                            put_player_display_short(short_room, cell.player));
            text.text(displays[at]);
        } else {
            text.text(displays[display_of[at]]);
        }
        text.text('\n');
    }
}

void print_plan_chart(OutputBuffer& text, const PlanGrid& grid, const GridValues& values) {
    std::array<ChartBar, plan_capacity> bars;
    const auto count = static_cast<std::size_t>(grid.column_count);
    for (std::size_t column = 0; column < count; ++column)
        bars[column] = {column_heading(grid, static_cast<int>(column)), values.column_best[column]};
    print_bar_chart(text, "Bester RV-Wert je Verkaufsalter:", std::span(bars).first(count),
                    values.width);
}

Sheet plan_sheet(const PlanGrid& grid) {
    Sheet sheet;
    sheet.name = "Plan";
    sheet.header = {"Training bis / Verkauf im Alter"};
    for (int column = 0; column < grid.column_count; ++column)
        sheet.header.emplace_back(column_heading(grid, column));
    for (int row = 0; row < grid.row_count; ++row) {
        SheetRow line = {SheetCell::of_text(std::string(row_heading(grid, row)))};
        for (int column = 0; column < grid.column_count; ++column)
            line.push_back(SheetCell::of_integer(rv_of(grid, row, column)));
        sheet.rows.push_back(std::move(line));
    }
    if (grid.best_row >= 0) {
        sheet.marked_row = grid.best_row;
        sheet.marked_column = grid.best_column + 1;
    }
    return sheet;
}

void print_plan_values(Output& out, const PlayerRecord& player, const WertResult& valued) {
    const std::string_view name = player.name.view();
    const auto lines = [&](std::string_view display) {
        std::string built;
        {
            OutputBuffer text(built);
            print_value_header(text, ValueColumns{}, name, display);
            print_value_line(text, ValueColumns{}, name, display, valued);
        }
        return built;
    };
    // valued.display is the player's display as the report shows it. A label of at most 36
    // columns leaves room for the tab after it and three values of any size; a wider one is
    // measured in the lines as they will be printed, as the values take as many columns as
    // they have digits.
    if (report_label_width(name, valued.display) <= table_columns - 8 - 3 * 12) {
        {
            OutputBuffer text(out);
            print_value_header(text, ValueColumns{}, name, valued.display);
            print_value_line(text, ValueColumns{}, name, valued.display, valued);
        }
        out.flush();
        return;
    }
    std::string text = lines(valued.display);
    if (widest_line(text) > table_columns) text = lines(compact_display(valued.display));
    out.write(text);
    out.flush();
}

Outcome plan_command(const PlayerRecord& player, const Parameters& params,
                     const TradeValueTable& table, const CsvTarget& target, Output& out,
                     const LineText& rest) {
    ValuationCache cache;
    return plan_command(cache, player, params, table, target, out, rest);
}

Outcome plan_command(ValuationCache& cache, const PlayerRecord& player, const Parameters& params,
                     const TradeValueTable& table, const CsvTarget& target, Output& out,
                     const LineText& rest) {
    const GivenOptions given = parse_options(plan_options, rest);
    if (refuse_unknown_option(given, "plan", out) != Outcome::ok ||
        refuse_missing_word(given, plan_options, out) != Outcome::ok) {
        return Outcome::refused;
    }
    const PlanGrid grid = plan_grid(cache, params, player);
    if (given.has('c')) return write_file(grid, given.word('c'), target, out);
    const WertResult best = value_along(cache, params, table, player, grid.best);
    print_plan_values(out, player, best);
    const GridValues values = grid_values(grid);
    // The rest of the report in one buffer, handed on as it fills and at the end.
    OutputBuffer text(out);
    print_plan_grid(text, grid, values);
    print_best_course(text, grid, best);
    print_best_row_sales(text, grid);
    print_plan_chart(text, grid, values);
    return Outcome::ok;
}

}  // namespace kef
