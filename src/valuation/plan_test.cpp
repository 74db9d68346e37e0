#include "valuation/plan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "valuation/short_model.h"

namespace kef {

// A failed comparison names what differs: the totals, the course and the player.
void PrintTo(const PlanCell& cell, std::ostream* out) {
    *out << "{RV " << cell.summary.rv_value << ", SWP " << cell.summary.swp_money << ", TWP "
         << cell.summary.twp_money << ", NL " << cell.summary.nl_proceeds << ", seasons "
         << cell.season_count << ", trained " << cell.trained_age << ", sold " << cell.sale_age
         << ", age " << cell.player.age << ", level " << cell.player.level << "}";
}

namespace {

struct NamedPlayer {
    const char* name;
    PlayerRecord player;
};

std::vector<NamedPlayer> grid_players() {
    PlayerRecord unestablished = player_with({-1, -1, 0, 8, 0}, 0, 0);  // M nT 0 >0, 2*M
    unestablished.level_limit = 0;
    PlayerRecord cheap = player_with({-1, -1, 6, 0, 0}, 2, 7);
    cheap.percent = 0;  // trains in every round, for nothing
    return {
        {"T V 10", player_with({6, -1, 0, 0, 0}, 5, 10)},
        {"A III 8", player_with({-1, 6, 0, 0, 0}, 3, 8)},
        {"M nT 4", player_with({-1, -1, 0, 6, 0}, 0, 4)},
        {"T nT 4", player_with({6, -1, 0, 0, 0}, 0, 4)},
        {"M tT 4", player_with({-1, -1, 0, 6, 0}, -1, 4)},
        {"T tT 3", player_with({6, -1, 0, 0, 0}, -1, 3)},
        {"M II 6", player_with({-1, -1, 0, 6, 0}, 2, 6)},
        {"VMS I 9", player_with({-1, -1, 6, 6, 6}, 1, 9)},
        {"F IV 5", player_with({-1, -1, 0, 0, 0}, 4, 5)},          // plays at S
        {"never plays", player_with({-1, -1, -1, -1, -1}, 1, 5)},  // cannot play at S
        {"M nT 0 >0", unestablished},
        {"V II 7 [0]", cheap},
        {"M IX 7", player_with({-1, -1, 0, 6, 0}, 9, 7)},
        {"M X 12", player_with({-1, -1, 0, 6, 0}, 10, 12)},
    };
}

struct NamedParameters {
    const char* name;
    Parameters params;
};

std::vector<NamedParameters> grid_parameter_sets() {
    std::vector<NamedParameters> sets;
    sets.push_back({"default", Parameters{}});
    sets.push_back({"short model", short_model()});
    Parameters p;
    p.anzahl_runden = 3;
    p.letzter_handel = 2;
    p.ab_runde = 2;
    p.in_abschnitt = 2;
    sets.push_back({"short seasons", p});
    p = Parameters{};
    p.geduld = 0;
    sets.push_back({"Geduld 0", p});
    p.geduld = 150;
    sets.push_back({"Geduld 150", p});
    p = Parameters{};
    p.ab_runde = 9;  // beyond Letzter-Handel 7: no sale in the current season
    sets.push_back({"Ab-Runde 9", p});
    p.ab_runde = 7;
    p.in_abschnitt = 3;
    sets.push_back({"Ab-Runde = Letzter-Handel, round over", p});
    p = Parameters{};
    p.geduld = 90;
    p.ab_runde = 3;
    p.twp_wert = all_rounds_long(60);
    sets.push_back({"Geduld 90, cheap training", p});
    return sets;
}

// The one-pass grid against the per-cell search, over every player and parameter set: each
// cell is what dictated_career gives for its course, the rows past the last one train the
// same careers as the last, and the marked course is the optimizing search's, in its cell.
TEST(PlanGrid, EveryCellIsTheDictatedCareer) {
    for (const NamedParameters& set : grid_parameter_sets()) {
        for (const NamedPlayer& named : grid_players()) {
            const Parameters& params = set.params;
            const PlayerRecord& player = named.player;
            const std::string where = std::string(set.name) + ", " + named.name;
            const PlanGrid grid = plan_grid(params, player);
            ASSERT_EQ(player.age, grid.first_age) << where;
            ASSERT_EQ(10 - player.age + 2, grid.column_count) << where;
            ASSERT_GE(grid.row_count, 2) << where;
            ASSERT_LE(grid.row_count, grid.column_count) << where;
            for (int row = 0; row < grid.row_count; ++row) {
                for (int column = 0; column < grid.column_count; ++column) {
                    const CareerRecord course = dictated_career(
                        params, player, grid.training_age(row), grid.sale_age(column));
                    ASSERT_EQ(plan_cell_of(course), grid.cell(row, column))
                        << where << ": row " << grid.training_age(row) << ", column "
                        << grid.sale_age(column);
                }
            }
            const int last_row = grid.row_count - 1;
            for (const int16_t n : {int16_t(grid.training_age(last_row) + 1), int16_t{32767}}) {
                for (int column = 0; column < grid.column_count; ++column) {
                    EXPECT_EQ(
                        plan_cell_of(dictated_career(params, player, n, grid.sale_age(column))),
                        grid.cell(last_row, column))
                        << where << ": training limit " << n;
                }
            }
            EXPECT_EQ(plan_cell_of(optimize_career(params, player)), grid.best) << where;
            ASSERT_GE(grid.best_row, 0) << where;
            EXPECT_EQ(grid.best, grid.cell(grid.best_row, grid.best_column)) << where;
        }
    }
}

TEST(PlanGrid, RowsEndWithTheLastSeasonOfTheTrainedCareer) {
    const Parameters params = short_model();
    // M IX 7 has seasons ix and x whether he trains or not.
    const PlanGrid grid = plan_grid(params, player_with({-1, -1, 0, 6, 0}, 9, 7));
    EXPECT_EQ(3, grid.row_count);  // nie, IX, X
    EXPECT_EQ(3, grid.column_count);
    EXPECT_EQ(never_trained, grid.training_age(0));
    EXPECT_EQ(10, grid.training_age(2));
    EXPECT_EQ(9, grid.sale_age(0));
    EXPECT_EQ(no_sale, grid.sale_age(2));
    // Untrained: the sale after round 1 of ix brings 20, the career's end 40; trained in ix
    // (-130) and sold in x.
    EXPECT_EQ(20, grid.cell(0, 0).summary.rv_value);
    EXPECT_EQ(40, grid.cell(0, 2).summary.rv_value);
    EXPECT_EQ(-130, grid.cell(1, 1).summary.rv_value);
    EXPECT_EQ(0, grid.best_row);  // the later of the equal candidates: the career's end
    EXPECT_EQ(2, grid.best_column);

    // At his level limit M IV 12 takes no training step: every row holds the untrained
    // career, and the mark stands in row nie, which the sentence names ("nicht trainiert").
    const PlanGrid limit = plan_grid(Parameters{}, player_with({-1, -1, 0, 6, 0}, 4, 12));
    EXPECT_EQ(never_trained, limit.best.trained_age);
    EXPECT_EQ(0, limit.best_row);

    // At age x there is one season: the rows nie and X, the columns X and nie.
    const PlanGrid last = plan_grid(Parameters{}, player_with({-1, -1, 0, 6, 0}, 10, 12));
    EXPECT_EQ(2, last.row_count);
    EXPECT_EQ(2, last.column_count);
}

// Ages outside "tt" to x, levels and counts at their limits: the grid stays within its
// capacity and every cell it shows is a course that dictated_career gives.
TEST(PlanGrid, AnyRecordStaysWithinTheGrid) {
    const std::vector<PlayerRecord> players = players_at_the_limits();
    for (const Parameters& set : parameters_at_the_limits()) {
        for (const PlayerRecord& player : players) {
            const PlanGrid grid = plan_grid(set, player);
            EXPECT_GE(grid.row_count, 1);
            EXPECT_LE(grid.row_count, plan_capacity);
            EXPECT_GE(grid.column_count, 2);
            EXPECT_LE(grid.column_count, plan_capacity);
            EXPECT_EQ(plan_cell_of(optimize_career(set, player)), grid.best);
        }
    }
}

// A grid made with the valuations' cache, whose simulation serves one parameter set after
// another and comes back to the first, is the grid made afresh.
TEST(PlanGrid, TheCacheGivesTheFreshGrid) {
    ValuationCache cache;
    std::vector<NamedParameters> sets = grid_parameter_sets();
    sets.push_back(sets.front());
    for (const NamedParameters& set : sets) {
        for (const NamedPlayer& named : grid_players()) {
            const PlanGrid fresh = plan_grid(set.params, named.player);
            const PlanGrid cached = plan_grid(cache, set.params, named.player);
            ASSERT_EQ(fresh.row_count, cached.row_count) << set.name << ", " << named.name;
            ASSERT_EQ(fresh.column_count, cached.column_count);
            EXPECT_EQ(fresh.best, cached.best) << set.name << ", " << named.name;
            EXPECT_EQ(fresh.best_row, cached.best_row);
            EXPECT_EQ(fresh.best_column, cached.best_column);
            for (int row = 0; row < fresh.row_count; ++row) {
                for (int column = 0; column < fresh.column_count; ++column)
                    EXPECT_EQ(fresh.cell(row, column), cached.cell(row, column));
            }
        }
    }
}

}  // namespace
}  // namespace kef
