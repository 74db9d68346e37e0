#include "valuation/plan_report.h"

#include <algorithm>
#include <cstdio>

#include "player/display.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "text/numbers.h"
#include "valuation/formulas.h"
#include "valuation/wert.h"

namespace kef {
namespace {

// The widest bar of the chart, in columns; a bar is drawn in half columns.
constexpr int64_t chart_columns = 50;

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

// The best RV value of a sale column: the highest of its rows.
int32_t column_best(const PlanGrid& grid, int column) {
    int32_t best = rv_of(grid, 0, column);
    for (int row = 1; row < grid.row_count; ++row)
        best = std::max(best, rv_of(grid, row, column));
    return best;
}

int printed_width(int32_t value) {
    return std::snprintf(nullptr, 0, "%ld", static_cast<long>(value));
}

// The width of the value columns: the widest value of the grid, at least that of an age.
int value_width(const PlanGrid& grid) {
    int width = 4;
    for (int row = 0; row < grid.row_count; ++row) {
        for (int column = 0; column < grid.column_count; ++column)
            width = std::max(width, printed_width(rv_of(grid, row, column)));
    }
    return width;
}

// A bar of value against the chart's widest value: full blocks, and a left half block for
// an odd number of half columns. Values of 0 and less have no bar.
std::string bar_of(int32_t value, int32_t widest) {
    if (value <= 0 || widest <= 0) return "";
    const int64_t halves = rounded_quotient(int64_t{value} * chart_columns * 2, widest);
    std::string bar;
    for (int64_t i = 0; i < halves / 2; ++i)
        bar += "█"_cp;
    if (halves % 2 != 0) bar += "▌"_cp;
    return bar;
}

Outcome write_csv(const PlanGrid& grid, const LineText& file, const CsvTarget& target,
                  Output& out) {
    const Exported exported = export_csv(target, file, plan_csv_rows(grid), out);
    if (exported.outcome == Outcome::ok)
        out.print("%s: Plan geschrieben.\n", exported.name.c_str());
    return exported.outcome;
}

}  // namespace

void print_plan_grid(Output& out, const PlanGrid& grid) {
    const int width = value_width(grid);
    out.print("%s\n", "RV-Wert nach Training bis Alter (Zeilen) und Verkauf im Alter (Spalten):");
    out.print("%-5s ", "Alter");
    for (int column = 0; column < grid.column_count; ++column) {
        const std::string heading(column_heading(grid, column));
        out.print(" %*s%c", width, heading.c_str(), ' ');
    }
    out.print("\n");
    for (int row = 0; row < grid.row_count; ++row) {
        const std::string heading(row_heading(grid, row));
        out.print("%-5s ", heading.c_str());
        for (int column = 0; column < grid.column_count; ++column) {
            const bool best = row == grid.best_row && column == grid.best_column;
            out.print(" %*ld%c", width, static_cast<long>(rv_of(grid, row, column)),
                      best ? '*' : ' ');
        }
        out.print("\n");
    }
}

void print_best_course(Output& out, const PlanGrid& grid) {
    out.print("%s", grid.best_row >= 0 ? "Am besten (*): " : "Am besten: ");
    print_career_sentence(out, grid.best, WertOptions{});
}

int best_training_row(const PlanGrid& grid) {
    return grid.best_row >= 0 ? grid.best_row : 0;
}

void print_best_row_sales(Output& out, const PlanGrid& grid) {
    const int row = best_training_row(grid);
    if (row == 0) {
        out.print("%s\n", "Ohne Training, Verkauf im Alter:");
    } else {
        const std::string heading(row_heading(grid, row));
        out.print("Bei Training bis Alter %s, Verkauf im Alter:\n", heading.c_str());
    }
    out.print("%-5s  %8s  %s\n", "Alter", "NL-Erlös"_cp, "Spieler");
    for (int column = 0; column < grid.column_count; ++column) {
        const PlanCell& cell = grid.cell(row, column);
        const std::string heading(column_heading(grid, column));
        const std::string display = player_display(cell.player, report_display_limit);
        if (cell.sale_age >= no_sale) {
            out.print("%-5s  %8s  %s\n", heading.c_str(), "-", display.c_str());
        } else {
            out.print("%-5s  %8ld  %s\n", heading.c_str(),
                      static_cast<long>(cell.summary.nl_proceeds), display.c_str());
        }
    }
}

void print_plan_chart(Output& out, const PlanGrid& grid) {
    const int width = value_width(grid);
    int32_t widest = 0;
    for (int column = 0; column < grid.column_count; ++column)
        widest = std::max(widest, column_best(grid, column));
    out.print("%s\n", "Bester RV-Wert je Verkaufsalter:");
    for (int column = 0; column < grid.column_count; ++column) {
        const std::string heading(column_heading(grid, column));
        const int32_t value = column_best(grid, column);
        const std::string bar = bar_of(value, widest);
        out.print("%-5s  %*ld", heading.c_str(), width, static_cast<long>(value));
        if (!bar.empty()) out.print(" %s", bar.c_str());
        out.print("\n");
    }
}

std::vector<CsvRow> plan_csv_rows(const PlanGrid& grid) {
    std::vector<CsvRow> rows;
    CsvRow header = {"Training bis / Verkauf im Alter"};
    for (int column = 0; column < grid.column_count; ++column)
        header.emplace_back(column_heading(grid, column));
    rows.push_back(header);
    for (int row = 0; row < grid.row_count; ++row) {
        CsvRow line = {std::string(row_heading(grid, row))};
        for (int column = 0; column < grid.column_count; ++column)
            line.push_back(std::to_string(rv_of(grid, row, column)));
        rows.push_back(line);
    }
    return rows;
}

Outcome plan_command(const PlayerRecord& player, const Parameters& params,
                     const TradeValueTable& table, const CsvTarget& target, Output& out,
                     const LineText& rest) {
    const GivenOptions given = parse_options(plan_options, rest);
    if (refuse_unknown_option(given, "plan", out) != Outcome::ok ||
        refuse_missing_word(given, plan_options, out) != Outcome::ok) {
        return Outcome::refused;
    }
    const PlanGrid grid = plan_grid(params, player);
    if (given.has('c')) return write_csv(grid, given.word('c'), target, out);
    const WertOptions all_columns;
    print_value_header(out, all_columns, player);
    print_value_line(out, all_columns, player, nl_value_of(player),
                     gh_value_now(table, params, player), grid.best.summary.rv_value);
    print_plan_grid(out, grid);
    print_best_course(out, grid);
    print_best_row_sales(out, grid);
    print_plan_chart(out, grid);
    return Outcome::ok;
}

}  // namespace kef
