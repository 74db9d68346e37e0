#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>
#include <vector>

#include "params/parameter_table.h"
#include "valuation/career_internal.h"
#include "valuation/short_model.h"

namespace kef {
namespace {

// The first season of the player under params, simulated without training.
SeasonEntry first_season(const Parameters& params, const PlayerRecord& player,
                         const RoundFlags& training_row = no_training_row) {
    Simulation simulation(params);
    SimulationState state = start_state(player);
    CareerRecord work;
    work.player = player;
    RuleSearch search(keep_best_rule, keep_best_rule);
    simulate_season(simulation, training_row, state, work, search);
    return work.seasons[0];
}

TEST(GameValue, DieTermDoublesPerHalfSwp) {
    const Parameters params;  // T-Würfel 14, A-Würfel 15, HIM-Halbe-SWP 8, A-Feld-Anteil 20
    EXPECT_NEAR(8.0, game_value_t(params, 10, 6), 1e-12);                    // ratio 8 / 4
    EXPECT_NEAR(16.0, game_value_t(params, 13, 10), 1e-12);                  // ratio 4 / 1
    EXPECT_NEAR(8.0 * std::log2(5.0), game_value_t(params, 14, 10), 1e-12);  // e >= D: 5
    EXPECT_EQ(0.0, game_value_t(params, 15, 14));                            // a >= D
    EXPECT_NEAR(8.0 * std::log2(1.5) + 0.6, game_value_a(params, 9, 6), 1e-12);
    EXPECT_NEAR(3 * 0.2, game_value_a(params, 18, 15), 1e-12);  // only the field share
    EXPECT_EQ(0.0, game_value_t(params, 6, 6));
    EXPECT_EQ(3.0, game_value_f(params, 9, 6));
    EXPECT_EQ(0.0, game_value_f(params, 6, 6));
}

TEST(GameValue, RoundOneOfDefaultSeasonByPositionClass) {
    const Parameters params;
    struct Case {
        std::array<int16_t, 5> strength;
        int16_t level;
        int16_t points;
    };
    for (const Case& c : {Case{{6, -1, 0, 0, 0}, 10, 16}, Case{{-1, 6, 0, 0, 0}, 9, 11},
                          Case{{-1, -1, 0, 6, 0}, 7, 2}}) {
        const SeasonEntry season = first_season(params, player_with(c.strength, 4, c.level));
        EXPECT_EQ(c.points, season.points[0]) << c.level;
    }
    EXPECT_EQ(240, first_season(params, player_with({6, -1, 0, 0, 0}, 4, 10)).points[0] * 15);
}

TEST(GameValue, RoundPointsAreRoundedHalfAwayFromZero) {
    Parameters params;
    params.anzahl_runden = 1;
    params.spiele[0] = 3;
    params.a_feld_anteil = 50;
    params.a_wuerfel = 11;
    params.staerke[1][0] = 11;  // no die term: 0.5 per point of surplus
    const SeasonEntry season = first_season(params, player_with({-1, 6, 0, 0, 0}, 4, 12));
    EXPECT_EQ(2, season.points[0]);  // 3 * 0.5 = 1.5
}

TEST(Positions, ClassFPlaysAtFirstPlayedPositionOrAtS) {
    EXPECT_EQ(pos_v, start_state(player_with({-1, -1, 6, 6, 0}, 4, 7)).position);
    const SimulationState none = start_state(player_with({-1, -1, 0, 0, 0}, 4, 7));
    EXPECT_EQ(pos_s, none.position);
    EXPECT_EQ(PositionClass::f, none.position_class);
    EXPECT_EQ(pos_a, start_state(player_with({-1, 6, 6, 0, 0}, 4, 7)).position);
}

TEST(Positions, PlayerWithoutPositionPlaysAtSUnlessHeCannot) {
    const Parameters params;
    // Strength 0 at S: level 7 - 1 = 6 against 6 in round 1, so the games count for nothing
    // but make him stronger at S.
    const SeasonEntry at_s = first_season(params, player_with({-1, -1, 0, 0, 0}, 4, 7));
    EXPECT_GT(at_s.swp_points, 0);
    PlayerRecord never = player_with({-1, -1, -1, -1, -1}, 4, 7);
    const SeasonEntry none = first_season(params, never);
    EXPECT_EQ(0, none.swp_points);
    EXPECT_EQ(never.strength, none.player.strength);
}

TEST(Season, TtPlayerTrainsWithoutGamesAndStepsIntoNtWithoutLoss) {
    const Parameters params;
    const PlayerRecord player = player_with({-1, -1, 0, 6, 0}, -1, 4);
    Simulation simulation(params);
    SimulationState state = start_state(player);
    CareerRecord work;
    work.player = player;
    RuleSearch search(keep_best_rule, keep_best_rule);
    simulate_season(simulation, simulation.training_row_of(player), state, work, search);
    const SeasonEntry& season = work.seasons[0];
    EXPECT_EQ(0, season.swp_points);
    EXPECT_EQ((RoundFlags{true, true, true, true, true, true}), season.trained);
    EXPECT_EQ(600, season.twp_points);
    EXPECT_EQ(-1980, season.twp_money);  // 600 * -330, less the percent scale
    EXPECT_EQ(-1980, work.summary.twp_money);
    EXPECT_EQ(-1, work.trained_age);
    EXPECT_EQ(0, work.player.age);
    EXPECT_EQ(10, work.player.level);
    EXPECT_EQ(10, work.player.strength[pos_m]);
    EXPECT_EQ(1, state.season);
}

TEST(Season, NegativePercentTrainsEveryRoundAndEarnsMoney) {
    Parameters params;
    params.training[4] = all_rounds(0);
    PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 4, 5);
    player.level_limit = 20;
    player.percent = -100;
    const Simulation simulation(params);
    const RoundFlags& row = simulation.training_row_of(player);
    EXPECT_EQ(every_round_row, row);
    const SeasonEntry season = first_season(params, player, row);
    EXPECT_EQ(-1100, season.twp_points);
    EXPECT_EQ(3630, season.twp_money);
    EXPECT_EQ(16, season.player.level);
}

TEST(Season, PlatzSequenceMapsSeasonsToStaerkeRows) {
    Parameters params;
    params.t_platz = {3, 2, 1, {4, 5, 6, 1, 1, 1, 1, 1}};
    const int expected[] = {5, 6, 4, 5, 6, 4, 5};
    for (int16_t season = 0; season < 7; ++season) {
        EXPECT_EQ(&params.staerke[static_cast<std::size_t>(expected[season] - 1)],
                  &strength_row_for(params, PositionClass::t, season))
            << season;
    }
    params.a_platz = {4, 1, 3, {7, 8, 2, 3, 1, 1, 1, 1}};  // 7 8 2 3 2 3 2 ...
    const int expected_a[] = {7, 8, 2, 3, 2, 3, 2};
    for (int16_t season = 0; season < 7; ++season) {
        EXPECT_EQ(&params.staerke[static_cast<std::size_t>(expected_a[season] - 1)],
                  &strength_row_for(params, PositionClass::a, season));
    }
    EXPECT_EQ(&params.staerke[2],
              &strength_row_for(params, PositionClass::f, 11));  // default F-Platz
}

TEST(Season, PlatzValuesOutsideTheirBoundsStillNameARow) {
    Parameters params;
    params.f_platz = {0, 5, -3, {12, 0, 1, 1, 1, 1, 1, 1}};
    for (int16_t season = 0; season < 12; ++season) {
        const RoundInts* row = &strength_row_for(params, PositionClass::f, season);
        EXPECT_TRUE(row >= &params.staerke[0] && row <= &params.staerke[8]);
    }
}

TEST(RecordSeason, DiscountsMoneyInSixtyFourBitsAndStoresThirtyTwo) {
    Parameters params;
    CareerRecord target;
    SeasonEntry entry;
    entry.swp_money = 100000;
    entry.twp_money = -3300000;
    SimulationState state;
    state.season = 3;
    state.factor = 1000000;
    record_season(params, target, entry, state, false);
    EXPECT_EQ(4, target.season_count);
    EXPECT_EQ(1000000000, target.seasons[3].swp_money);
    EXPECT_EQ(-330000000, target.seasons[3].twp_money);
    EXPECT_EQ(100000, entry.swp_money);  // the entry itself keeps its money
    EXPECT_EQ(670000000, target.summary.rv_value);
}

TEST(RecordSeason, SaleStoresAgeAndDiscountedNlValue) {
    Parameters params;
    CareerRecord target;
    SeasonEntry entry;
    entry.player = player_with({-1, -1, 0, 6, 0}, 1, 5);  // NL value 400
    entry.swp_money = 30;
    SimulationState state;
    state.factor = 81;
    record_season(params, target, entry, state, true);
    EXPECT_EQ(1, target.sale_age);
    EXPECT_EQ(324, target.summary.nl_proceeds);
    EXPECT_EQ(24 + 324, target.summary.rv_value);  // 30 * 81 / 100 = 24.3
    EXPECT_EQ(entry.player, target.player);
    record_season(params, target, entry, state, false);
    EXPECT_EQ(no_sale, target.sale_age);
    EXPECT_EQ(0, target.summary.nl_proceeds);
}

TEST(RecordSeason, StepInLastRoundAloneDoesNotCountAsTraining) {
    Parameters params;
    params.anzahl_runden = 4;
    CareerRecord target;
    SeasonEntry entry;
    entry.player.age = 6;
    entry.trained[3] = true;
    SimulationState state;
    record_season(params, target, entry, state, false);
    EXPECT_EQ(never_trained, target.trained_age);
    entry.trained[2] = true;
    record_season(params, target, entry, state, false);
    EXPECT_EQ(6, target.trained_age);
}

TEST(DecisionRules, KeepBestTakesEqualValuesAndNeverFinishes) {
    CareerRecord result;
    result.summary.rv_value = 50;
    result.finished = true;
    CareerRecord candidate;
    candidate.summary.rv_value = 50;
    candidate.season_count = 3;
    keep_best(result, candidate);
    EXPECT_EQ(3, result.season_count);
    EXPECT_FALSE(result.finished);
    candidate.summary.rv_value = 49;
    candidate.season_count = 4;
    keep_best(result, candidate);
    EXPECT_EQ(3, result.season_count);
}

// A copy takes only the seasons in use, and still makes the whole record equal: also over a
// record of more seasons, and back over a fresh one.
TEST(CopyCareer, MakesTheWholeRecordEqualWhateverTheTargetHeld) {
    const Parameters params;
    const CareerRecord young = optimize_career(params, player_with({-1, -1, 0, 6, 0}, 0, 4));
    const CareerRecord old = optimize_career(params, player_with({6, -1, 0, 0, 0}, 8, 10));
    ASSERT_GT(young.season_count, old.season_count);
    CareerRecord target = young;
    copy_career(target, old);
    EXPECT_EQ(old, target);
    copy_career(target, young);
    EXPECT_EQ(young, target);
    copy_career(target, CareerRecord{});
    EXPECT_EQ(CareerRecord{}, target);
}

TEST(DecisionRules, SellAtTargetAgeAndTakeCareerEnd) {
    CareerRecord result;
    CareerRecord candidate;
    candidate.player = player_with({-1, -1, 0, 6, 0}, 4, 8);
    sell_at_target_age(result, candidate, 5);
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(CareerRecord{}, result);  // the candidate of another age is not taken
    candidate.player.age = 5;
    candidate.sale_age = 5;
    apply_rule(sell_at(5), result, candidate);  // the rule carries its target age
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(5, result.sale_age);

    CareerRecord end;
    end.player = player_with({-1, -1, 0, 6, 0}, 4, 8);  // has a next season
    take_career_end(result, end);
    EXPECT_FALSE(result.finished);
    end.player.age = 10;
    take_career_end(result, end);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(end.player, result.player);
}

TEST(Discount, GeduldScalesTheFactorAfterEachSeasonWithoutWrapping) {
    struct Case {
        int16_t geduld;
        std::array<int32_t, 5> factors;
    };
    for (const Case& c : {Case{90, {100, 90, 81, 73, 66}}, Case{0, {100, 0, 0, 0, 0}},
                          Case{200, {100, 200, 400, 800, 1600}}}) {
        Parameters params;
        params.geduld = c.geduld;
        Simulation simulation(params);
        const PlayerRecord player = player_with({-1, -1, 0, 6, 0}, -1, 20);
        SimulationState state = start_state(player);
        CareerRecord work;
        work.player = player;
        RuleSearch search(keep_best_rule, keep_best_rule);
        for (int32_t expected : c.factors) {
            EXPECT_EQ(expected, state.factor) << c.geduld;
            simulate_season(simulation, no_training_row, state, work, search);
        }
    }
    // At 200 the factor passes 16 bits after nine seasons: 100 * 2^9. A level that outlasts
    // every loss keeps the career going.
    Parameters params;
    params.geduld = 200;
    Simulation simulation(params);
    const PlayerRecord player = player_with({-1, -1, 0, 6, 0}, -1, 32767);
    SimulationState state = start_state(player);
    CareerRecord work;
    work.player = player;
    RuleSearch search(keep_best_rule, keep_best_rule);
    for (int season = 0; season < 9; ++season) {
        simulate_season(simulation, no_training_row, state, work, search);
    }
    EXPECT_EQ(51200, state.factor);
}

// Sets one number of the entry's value in params (the last element of a list or row) and
// reads it back.
void set_number(Parameters& params, const ParameterEntry& entry, int value) {
    const auto number = static_cast<int16_t>(value);
    if (const auto* single = std::get_if<int16_t Parameters::*>(&entry.value)) {
        params.*(*single) = number;
    } else if (const auto* real = std::get_if<double Parameters::*>(&entry.value)) {
        params.*(*real) = value;
    } else if (const auto* list = std::get_if<RoundInts Parameters::*>(&entry.value)) {
        (params.*(*list))[10] = number;
    } else if (const auto* longs = std::get_if<RoundLongs Parameters::*>(&entry.value)) {
        (params.*(*longs))[10] = value;
    } else if (const auto* staerke = std::get_if<StaerkeRows Parameters::*>(&entry.value)) {
        (params.*(*staerke))[8][10] = number;
    } else if (const auto* training = std::get_if<TrainingRows Parameters::*>(&entry.value)) {
        (params.*(*training))[5][10] = number;
    }
}

double number_of(const Parameters& params, const ParameterEntry& entry) {
    if (const auto* single = std::get_if<int16_t Parameters::*>(&entry.value)) {
        return params.*(*single);
    } else if (const auto* real = std::get_if<double Parameters::*>(&entry.value)) {
        return params.*(*real);
    } else if (const auto* list = std::get_if<RoundInts Parameters::*>(&entry.value)) {
        return (params.*(*list))[10];
    } else if (const auto* longs = std::get_if<RoundLongs Parameters::*>(&entry.value)) {
        return (params.*(*longs))[10];
    } else if (const auto* staerke = std::get_if<StaerkeRows Parameters::*>(&entry.value)) {
        return (params.*(*staerke))[8][10];
    } else if (const auto* training = std::get_if<TrainingRows Parameters::*>(&entry.value)) {
        return (params.*(*training))[5][10];
    }
    return 0;
}

// A number one beyond a bound of the parameter table comes back at that bound. The Platz
// sequences are held where they are read, and the yes/no flag means the same at any value.
TEST(BoundedParameters, HoldEveryNumberWithinTheBoundsOfSetze) {
    for (const ParameterEntry& entry : parameter_table) {
        if (entry.kind == KindIndex::platz_kind || entry.kind == KindIndex::yes_no_kind) continue;
        for (const int bound : {int{entry.min}, int{entry.max}}) {
            Parameters params;
            set_number(params, entry, bound == entry.min ? bound - 1 : bound + 1);
            EXPECT_EQ(bound, number_of(bounded_parameters(params), entry)) << entry.name;
            set_number(params, entry, bound);
            EXPECT_EQ(bound, number_of(bounded_parameters(params), entry)) << entry.name;
        }
    }
}

// A short model to check careers by hand: two rounds, a sale after round 1, one game per
// round, required strength 5, 10 per point, 100 per training step. A class F player of age ix
// (level loss 5) has two seasons, ix and x, and no NL value.
struct ShortModel : ::testing::Test {
    Parameters params = short_model();
    PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 9, 7);  // level limit 10
    CareerRecord result;
};

TEST_F(ShortModel, OptimizingSearchTakesTheLastOfEqualCandidates) {
    // Untrained: season ix earns 2 + 2 points (sale candidate 20, season end 40); in season x
    // he plays no more (level 2), so its sale candidate and its end are 40 as well. Training
    // costs 100 per step and brings a point per step: every trained course is worse.
    result = optimize_career(params, player);
    EXPECT_EQ(2, result.season_count);
    EXPECT_EQ(no_sale, result.sale_age);
    EXPECT_EQ(never_trained, result.trained_age);
    EXPECT_EQ((CareerSummary{4, 40, 0, 0, 0, 40}), result.summary);
    EXPECT_EQ((RoundInts{2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}), result.seasons[0].points);
    EXPECT_EQ(0, result.seasons[1].swp_points);
    EXPECT_EQ(10, result.player.age);
    EXPECT_EQ(2, result.player.level);
}

TEST_F(ShortModel, OptimizingSearchTrainsWhenItPays) {
    params.twp_wert = all_rounds_long(5);
    // Trained season ix: levels 8 and 9, points 3 + 4 = 70, cost 2 * 5; then x at level 4
    // (no game). Sale candidate after round 1: 30 - 5 = 25; season end 70 - 10 = 60; season x
    // untrained keeps 60 (its sale candidate and end, the later taken). Training in x (level
    // 5, 6: points 0 + 1) gives 60 + 10 - 10 = 60 as well, offered last.
    result = optimize_career(params, player);
    EXPECT_EQ(2, result.season_count);
    EXPECT_EQ(60, result.summary.rv_value);
    EXPECT_EQ(10, result.trained_age);
    EXPECT_EQ((CareerSummary{8, 80, 400, -20, 0, 60}), result.summary);
    EXPECT_EQ((RoundFlags{true, true}), result.seasons[1].trained);
}

// Dictated careers in the short model: training while the age is at most n (-2 never), the
// sale at age m (-3 not given, 11 never). Training season ix costs 200 and brings 70: -130.
TEST_F(ShortModel, DictatedCareers) {
    struct Case {
        int16_t n, m;
        int16_t season_count, sale_age, trained_age;
        int32_t rv_value;
    };
    for (const Case& c : {
             Case{9, -3, 2, no_sale, 9, -130},  // then the best untrained continuation
             Case{9, 10, 2, 10, 9, -130},       // sold in season x
             Case{9, 5, 2, no_sale, 9, -130},   // sale age already past: best continuation
             Case{-2, -3, 2, no_sale, never_trained, 40},  // as the optimizing search
             Case{-2, 9, 1, 9, never_trained, 20},         // sold at once, after round 1
             Case{-2, 11, 2, no_sale, never_trained, 40},  // never sold: the career's end
             Case{10, -3, 2, no_sale, 10, -320},           // trained to the end of the career
             Case{32767, 11, 2, no_sale, 10, -320},
         }) {
        result = dictated_career(params, player, c.n, c.m);
        EXPECT_EQ(c.season_count, result.season_count) << c.n << " " << c.m;
        EXPECT_EQ(c.sale_age, result.sale_age) << c.n << " " << c.m;
        EXPECT_EQ(c.trained_age, result.trained_age) << c.n << " " << c.m;
        EXPECT_EQ(c.rv_value, result.summary.rv_value) << c.n << " " << c.m;
    }
}

TEST_F(ShortModel, CurrentRoundOverStillOffersTheSaleAtOnce) {
    params.in_abschnitt = 3;  // Ab-Runde 1 = Letzter-Handel
    result = dictated_career(params, player, 9, 9);
    EXPECT_EQ(1, result.season_count);
    EXPECT_EQ(9, result.sale_age);
    EXPECT_EQ(no_training_row, result.seasons[0].trained);
    EXPECT_EQ(RoundInts{}, result.seasons[0].points);
    EXPECT_EQ(7, result.player.level);
    EXPECT_EQ(0, result.summary.rv_value);
}

TEST_F(ShortModel, CurrentRoundWithGamesOnly) {
    params.in_abschnitt = 2;
    result = dictated_career(params, player, 9, 9);
    EXPECT_EQ(no_training_row, result.seasons[0].trained);
    EXPECT_EQ(2, result.seasons[0].points[0]);
    params.in_abschnitt = 1;
    result = dictated_career(params, player, 9, 9);
    EXPECT_TRUE(result.seasons[0].trained[0]);
    EXPECT_EQ(3, result.seasons[0].points[0]);
    EXPECT_EQ(30 - 100, result.summary.rv_value);
}

TEST_F(ShortModel, CurrentRoundAfterLastTradeHasNoSaleCandidate) {
    params.ab_runde = 2;
    result = dictated_career(params, player, -2, 9);  // no season ix sale: runs to the end
    EXPECT_EQ(2, result.season_count);
    EXPECT_EQ(no_sale, result.sale_age);
    EXPECT_EQ((RoundInts{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}), result.seasons[0].points);
    EXPECT_EQ(20, result.summary.rv_value);
    result = dictated_career(params, player, -2, 10);  // season x has its sale
    EXPECT_EQ(10, result.sale_age);
    EXPECT_EQ(2, result.season_count);
}

TEST_F(ShortModel, NoRoundIsPlayedAfterTheSeasonsLastRound) {
    params.letzter_handel = 7;  // after the season's end: the sale closes the whole season
    result = dictated_career(params, player, -2, 9);
    EXPECT_EQ(9, result.sale_age);
    EXPECT_EQ((RoundInts{2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}), result.seasons[0].points);
    EXPECT_EQ(40, result.summary.rv_value);
    params.ab_runde = 5;  // the current season is over
    result = dictated_career(params, player, 9, 11);
    EXPECT_EQ(RoundInts{}, result.seasons[0].points);
    EXPECT_EQ(no_training_row, result.seasons[0].trained);
    EXPECT_EQ(7, result.seasons[0].player.level);
    EXPECT_EQ(2, result.season_count);
}

TEST_F(ShortModel, GeduldZeroMakesLaterMoneyWorthNothing) {
    params.staerke[2] = all_rounds(1);  // season x still plays: level 2, a point per game
    params.geduld = 0;
    result = dictated_career(params, player, -2, 11);
    EXPECT_EQ(2, result.seasons[1].swp_points);
    EXPECT_EQ(0, result.seasons[1].swp_money);
    EXPECT_EQ(120, result.summary.swp_money);
    params.geduld = 50;
    result = dictated_career(params, player, -2, 11);
    EXPECT_EQ(130, result.summary.swp_money);
}

TEST_F(ShortModel, PlayerWhoNeverPlaysEarnsNothing) {
    player.strength = {-1, -1, -1, -1, -1};
    result = optimize_career(params, player);
    EXPECT_EQ(0, result.summary.swp_points);
    EXPECT_EQ(0, result.summary.rv_value);
    EXPECT_EQ(2, result.season_count);
}

TEST(Careers, YoungTalentTrainsForSeveralSeasons) {
    const Parameters params;
    PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 0, 3);  // M nT 3
    const CareerRecord result = optimize_career(params, player);
    EXPECT_GE(result.trained_age, 1);
    EXPECT_LE(result.season_count, season_capacity);
    const CareerRecord untrained = dictated_career(params, player, -2, -3);
    EXPECT_GE(result.summary.rv_value, untrained.summary.rv_value);
}

// No player and no parameter set makes the search run past its twelve seasons or read outside
// its tables.
TEST(Careers, AnyRecordEndsWithinTwelveSeasons) {
    const std::vector<PlayerRecord> players = players_at_the_limits();
    const std::vector<Parameters> sets = parameters_at_the_limits();
    for (const Parameters& params : sets) {
        for (const PlayerRecord& player : players) {
            CareerRecord result = optimize_career(params, player);
            EXPECT_LE(result.season_count, season_capacity);
            for (auto [n, m] : {std::pair<int16_t, int16_t>{32767, -3}, {-2, 11}, {4, 32767}}) {
                result = dictated_career(params, player, n, m);
                EXPECT_LE(result.season_count, season_capacity);
            }
        }
    }
}

TEST(Careers, LevelThatOutlastsAgeXStopsAtTheTwelfthSeason) {
    const Parameters params;
    PlayerRecord player = player_with({-1, -1, 0, 6, 0}, -1, 32767);
    const CareerRecord result = dictated_career(params, player, -2, 11);
    EXPECT_EQ(season_capacity, result.season_count);
    EXPECT_EQ(10, result.player.age);
}

}  // namespace
}  // namespace kef
