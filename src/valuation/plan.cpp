#include "valuation/plan.h"

#include <algorithm>
#include <limits>

#include "valuation/career_internal.h"

namespace kef {
namespace {

PlanCell plan_cell_of(const CareerLine& line) {
    return {line.summary, line.season_count, line.trained_age, line.sale_age, line.player};
}

// The mark of a cell whose course is not yet decided.
constexpr uint16_t undecided = 0xFFFF;

// What the passes of one grid share: the grid with the cells already decided, and the
// optimizing search's choice, which sees every candidate in the order the search would.
struct GridWork {
    PlanGrid& grid;
    int allocated_rows = 1;  // "nie" and first_age .. x
    uint16_t empty_course = undecided;
    // The course the optimizing search chooses: the best candidate offered so far, the later
    // among equals, and none (an empty course) while none reaches 0.
    uint16_t best_course = undecided;
    int32_t best_rv = 0;

    // The first row whose training limit is n or later: the rows run from "nie" through the
    // ages from first_age on, so the rows of a range of limits are a range of rows.
    int first_row_from(int64_t n) const {
        if (n <= never_trained) return 0;
        return static_cast<int>(std::clamp<int64_t>(n - grid.first_age + 1, 1, allocated_rows));
    }
    // The first row whose training limit lies within low .. high, or -1.
    int first_row(int64_t low, int64_t high) const {
        const int row = first_row_from(low);
        return row < first_row_from(high + 1) ? row : -1;
    }
    // The column whose sale age is the age, or -1.
    int column_of_sale_age(int age) const {
        if (age == no_sale) return grid.column_count - 1;
        if (age < grid.first_age || age > grid.first_age + grid.column_count - 2) return -1;
        return age - grid.first_age;
    }
    // Keeps the course of line among the grid's courses; gives its place.
    uint16_t keep_course(const CareerLine& line) {
        grid.courses.push_back(plan_cell_of(line));
        return static_cast<uint16_t>(grid.courses.size() - 1);
    }
    const PlanCell& course(uint16_t place) const { return grid.courses[place]; }
    uint16_t& cell(int row, int column) {
        return grid.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    void set(int row, int column, uint16_t course) { cell(row, column) = course; }
    bool is_decided(int row, int column) { return cell(row, column) != undecided; }
    // Whether the optimizing search, offered the candidate, takes it.
    bool is_best(const CareerLine& candidate) const {
        return candidate.summary.rv_value >= best_rv;
    }
    // The search takes the course of the grid's courses; row and column (-1 for none) name its
    // cell.
    void take_best(uint16_t course, int row, int column) {
        best_course = course;
        best_rv = grid.courses[course].summary.rv_value;
        const bool cell = row >= 0 && column >= 0;
        grid.best_row = cell ? row : -1;
        grid.best_column = cell ? column : -1;
    }
};

// The career from the start of a season without further training: the pass of the rows whose
// training ends before that season (n from low to high, the season's age being high + 1).
// A column sold at an age from that season on takes the pass's sale at its age, or the
// career's end; a column whose age is past takes the best candidate from the career so far,
// unless the training already sold him at that age.
class UntrainedPass final : public LineSink {
  public:
    UntrainedPass(GridWork& work, int low, int high, const CareerLine& career_so_far)
        : work_(work),
          row_(work.first_row(low, high)),
          rows_begin_(work.first_row_from(low)),
          rows_end_(work.first_row_from(int64_t{high} + 1)),
          first_later_column_(
              std::clamp(high + 1 - work.grid.first_age, 0, work.grid.column_count - 1)),
          career_so_far_(career_so_far) {
        row_cells_.fill(undecided);
    }

    bool take_sale(const CareerLine& candidate) override {
        const int column = work_.column_of_sale_age(candidate.player.age);
        const bool best = work_.is_best(candidate);
        const bool taken = column >= 0 &&
                           row_cells_[static_cast<std::size_t>(column)] == undecided &&
                           sold_from_season(column);
        const bool kept = is_kept(candidate);
        if (!best && !taken && !kept) return false;
        const uint16_t course = work_.keep_course(candidate);
        if (best) work_.take_best(course, row_, column);
        if (taken) row_cells_[static_cast<std::size_t>(column)] = course;
        if (kept) kept_ = course;
        return false;
    }

    bool take_season_end(const CareerLine& record, bool career_over) override {
        const bool best = work_.is_best(record);
        const bool kept = is_kept(record);
        if (!career_over) {
            if (!best && !kept) return false;
            const uint16_t course = work_.keep_course(record);
            if (best) work_.take_best(course, row_, -1);
            if (kept) kept_ = course;
            return false;
        }
        const uint16_t end = work_.keep_course(record);
        if (best) work_.take_best(end, row_, work_.grid.column_count - 1);
        if (kept) kept_ = end;
        for (int column = 0; column < work_.grid.column_count; ++column) {
            uint16_t& taken = row_cells_[static_cast<std::size_t>(column)];
            if (taken != undecided) continue;
            if (sold_from_season(column)) {
                taken = end;
                continue;
            }
            // The career so far is kept among the courses once a column takes it.
            if (kept_ == undecided) kept_ = work_.keep_course(career_so_far_);
            taken = kept_;
        }
        for (int row = rows_begin_; row < rows_end_; ++row) {
            for (int column = 0; column < work_.grid.column_count; ++column) {
                if (!work_.is_decided(row, column)) {
                    work_.set(row, column, row_cells_[static_cast<std::size_t>(column)]);
                }
            }
        }
        return true;
    }

  private:
    // Whether the column sells at an age from the pass's season on ("nie" included).
    bool sold_from_season(int column) const { return column >= first_later_column_; }
    // Whether the candidate is the best of the career so far and the candidates since, the
    // later among equals.
    bool is_kept(const CareerLine& candidate) const {
        const CareerSummary& best =
            kept_ == undecided ? career_so_far_.summary : work_.course(kept_).summary;
        return candidate.summary.rv_value >= best.rv_value;
    }

    GridWork& work_;
    int row_;         // the row that names the course of the pass, -1 for none
    int rows_begin_;  // the rows whose training ends before the season
    int rows_end_;
    int first_later_column_;  // the first column sold at the season's age or later
    // The best so far: the career so far while none of the pass's candidates reached it.
    const CareerLine& career_so_far_;
    uint16_t kept_ = undecided;
    std::array<uint16_t, plan_capacity> row_cells_;
};

// A season with training: the rows that still train in it (n from its age on) take its sale
// in the column of its age, and every cell not yet decided when the career ends with it.
class TrainedSeason final : public LineSink {
  public:
    TrainedSeason(GridWork& work, int age)
        : work_(work),
          row_(work.first_row(age, std::numeric_limits<int>::max())),
          rows_begin_(work.first_row_from(age)) {}

    bool take_sale(const CareerLine& candidate) override {
        const int column = work_.column_of_sale_age(candidate.player.age);
        uint16_t course = undecided;
        if (work_.is_best(candidate)) {
            course = work_.keep_course(candidate);
            work_.take_best(course, row_, column);
        }
        if (column < 0) return false;
        for (int row = rows_begin_; row < work_.allocated_rows; ++row) {
            if (work_.is_decided(row, column)) continue;
            if (course == undecided) course = work_.keep_course(candidate);
            work_.set(row, column, course);
        }
        return false;
    }

    bool take_season_end(const CareerLine& record, bool career_over) override {
        if (!career_over) {
            if (work_.is_best(record)) work_.take_best(work_.keep_course(record), row_, -1);
            return false;
        }
        const uint16_t end = work_.keep_course(record);
        if (work_.is_best(record)) work_.take_best(end, row_, work_.grid.column_count - 1);
        for (int row = rows_begin_; row < work_.allocated_rows; ++row) {
            for (int column = 0; column < work_.grid.column_count; ++column) {
                if (!work_.is_decided(row, column)) work_.set(row, column, end);
            }
        }
        return true;
    }

  private:
    GridWork& work_;
    int row_;
    int rows_begin_;  // the rows that still train in the season: their limit is its age or later
};

}  // namespace

PlanCell plan_cell_of(const CareerRecord& record) {
    return plan_cell_of(line_of(record));
}

namespace {

// The sentence under the grid names the best course by its trained age. Where the row of that
// age holds the same course in the best column (a training limit whose steps never counted,
// such as one at the level limit), that row's cell is marked, so mark and sentence agree.
void mark_named_row(PlanGrid& grid) {
    if (grid.best_row < 0) return;
    const int trained = grid.best.trained_age;
    const int named_row = trained <= never_trained ? 0 : trained - grid.first_age + 1;
    if (named_row < 0 || named_row >= grid.row_count) return;
    if (grid.cell(named_row, grid.best_column) == grid.best) grid.best_row = named_row;
}

}  // namespace

namespace {

PlanGrid grid_of(Simulation& simulation, const PlayerRecord& player) {
    // The grid is built where the caller receives it.
    PlanGrid grid;
    GridWork work{grid};
    grid.first_age = std::clamp<int16_t>(player.age, -1, 10);
    const int ages = 10 - grid.first_age + 1;
    work.allocated_rows = ages + 1;
    std::array<uint16_t, plan_capacity> undecided_row;
    undecided_row.fill(undecided);
    grid.cells.assign(static_cast<std::size_t>(work.allocated_rows), undecided_row);
    // About a dozen courses for each season of the longest career.
    grid.courses.reserve(static_cast<std::size_t>(12 * work.allocated_rows));
    grid.column_count = ages + 1;

    CareerLine career;
    career.player = player;
    SimulationState state = start_state(player);
    // The rows whose training ended before the season start just above the last season's age.
    int low = std::numeric_limits<int>::min();
    int age = career.player.age;
    for (;;) {
        age = career.player.age;
        UntrainedPass pass(work, low, age - 1, career);
        simulate_line_without_training(simulation, state, career, pass);
        TrainedSeason season(work, age);
        if (simulate_line_season(simulation, simulation.training_row_of(career.player), state,
                                 career, season)) {
            break;
        }
        low = age;
    }
    const int last_row_age = std::min(age, 10);
    grid.row_count = last_row_age >= grid.first_age ? last_row_age - grid.first_age + 2 : 1;
    // A cell that no pass reached holds an empty course, as a grid of fresh cells would.
    for (auto& row : grid.cells) {
        for (int column = 0; column < grid.column_count; ++column) {
            uint16_t& course = row[static_cast<std::size_t>(column)];
            if (course != undecided) continue;
            if (work.empty_course == undecided) {
                grid.courses.emplace_back();
                work.empty_course = static_cast<uint16_t>(grid.courses.size() - 1);
            }
            course = work.empty_course;
        }
    }
    grid.best = work.best_course == undecided ? PlanCell{} : grid.courses[work.best_course];
    if (grid.best_row >= grid.row_count) grid.best_row = grid.best_column = -1;
    mark_named_row(grid);
    return grid;
}

}  // namespace

PlanGrid plan_grid(const Parameters& params, const PlayerRecord& player) {
    Simulation simulation(params);
    return grid_of(simulation, player);
}

PlanGrid plan_grid(ValuationCache& cache, const Parameters& params, const PlayerRecord& player) {
    return grid_of(cache.simulation_for(params), player);
}

}  // namespace kef
