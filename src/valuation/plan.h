// The planning grid: what every course of one player's career is worth. Row n trains while
// his age is at most n ("nie": never), column m sells him in the season of age m ("nie":
// never); each cell holds what `dictated_career` gives for that course, so its RV value is
// what `wert -R n m` prints.
//
// The grid is computed as the optimizing search runs: the career trained season after
// season, and from the start of each season the career without further training. That
// untrained pass serves the training row that ends before the season, for every column at
// once: a column's cell is the pass's sale at its age, the career's end when no such sale
// comes, or the best candidate from the career so far when its age is already past. The
// grid therefore costs about one optimizing search, and finds the course that search
// chooses on the way.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "params/parameters.h"
#include "player/record.h"
#include "valuation/career.h"
#include "valuation/summary.h"
#include "valuation/valuation.h"

namespace kef {

// What the grid keeps of one course: its totals, its course and the player at its end.
struct PlanCell {
    CareerSummary summary;
    int16_t season_count = 0;
    int16_t trained_age = never_trained;
    int16_t sale_age = no_sale;
    PlayerRecord player;  // at the sale, or at the end of the last season

    friend bool operator==(const PlanCell&, const PlanCell&) = default;
};

PlanCell plan_cell_of(const CareerRecord& record);

// Rows "nie" and "tt" to x; columns "tt" to x and "nie".
inline constexpr int plan_capacity = season_capacity + 1;

struct PlanGrid {
    // The player's age (held within "tt" to x): the first training row after "nie" and the
    // first sale column.
    int16_t first_age = 0;
    // "nie", then the ages from first_age to the age of the last season of his career when
    // he trains in every season: a training limit beyond that trains the same career.
    int row_count = 1;
    // The ages from first_age to x, then "nie".
    int column_count = 1;
    // Every course that a cell of the grid holds, once: a course that serves many cells, such
    // as the career's end for every column sold after it, is kept one time.
    std::vector<PlanCell> courses;
    // The courses of the cells, by their place in courses: one row per training row that the
    // grid works on, "nie" and the ages from first_age to x.
    std::vector<std::array<uint16_t, plan_capacity>> cells;
    // What the course that `optimize_career` chooses comes to, and its cell; best_row and
    // best_column are -1 when that course is no cell of the grid (a career stopped at a
    // season's end).
    PlanCell best;
    int best_row = -1;
    int best_column = -1;

    // The training limit of a row: never_trained for "nie".
    int16_t training_age(int row) const {
        return row == 0 ? never_trained : static_cast<int16_t>(first_age + row - 1);
    }
    // The sale age of a column: no_sale for "nie".
    int16_t sale_age(int column) const {
        return column == column_count - 1 ? no_sale : static_cast<int16_t>(first_age + column);
    }
    uint16_t course_of(int row, int column) const {
        return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    const PlanCell& cell(int row, int column) const { return courses[course_of(row, column)]; }
};

// The grid of the player's courses under params.
PlanGrid plan_grid(const Parameters& params, const PlayerRecord& player);
// The same, with what earlier valuations under the same parameters computed.
PlanGrid plan_grid(ValuationCache& cache, const Parameters& params, const PlayerRecord& player);

}  // namespace kef
