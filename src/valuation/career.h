// The career simulation: the rest of one player's career, season by season and round by
// round (training steps, games, the sale point after `Letzter-Handel`, the step into the next
// season), and the two searches over it. Every way the career can end (a sale in some season,
// or a season's end) is a candidate CareerRecord offered to a decision rule; the search's
// result is the record the rule kept.
//
// Records are plain values copied whole; the simulation works on its own copies of the
// player and the parameters and allocates nothing on the heap.
#pragma once

#include <array>
#include <cstdint>

#include "params/parameters.h"
#include "player/record.h"
#include "valuation/summary.h"

namespace kef {

// One entry per season covers every age from "tt" to x.
inline constexpr int season_capacity = 12;
inline constexpr int32_t start_factor = 100;
// The sale age of a record that ends without a sale.
inline constexpr int16_t no_sale = 11;
// The trained age of a record without a counted training step.
inline constexpr int16_t never_trained = -2;

inline constexpr RoundInts no_training_row = all_rounds(0);
inline constexpr RoundInts every_round_row = all_rounds(1);

// One simulated season. Per-round lists hold round r at element r - 1.
struct SeasonEntry {
    RoundInts trained{};  // 1 where a training step was taken
    RoundInts points{};   // SWP points of the round, rounded per round
    int16_t swp_points = 0;
    int32_t swp_money = 0;
    int16_t twp_points = 0;  // hundredths: the player's percent per step
    int32_t twp_money = 0;   // the cost of the steps, negative for a positive TWP-Wert
    PlayerRecord player;     // after the season's last simulated round

    friend bool operator==(const SeasonEntry&, const SeasonEntry&) = default;
};

// One career, possibly unfinished.
struct CareerRecord {
    int16_t season_count = 0;
    int16_t finished = 0;  // in a search's result: 1 when the search may stop
    // The age of the last recorded season with a training step before its last round.
    int16_t trained_age = never_trained;
    // The age at the sale to the NL, no_sale without one; while a dictated search runs, the
    // result holds its target sale age here.
    int16_t sale_age = no_sale;
    PlayerRecord player;  // at the sale, or at the end of the last season
    std::array<SeasonEntry, season_capacity> seasons{};
    CareerSummary summary;

    friend bool operator==(const CareerRecord&, const CareerRecord&) = default;
};

// The points of one game at level e against the required strength a (called with e >= a).
using GameValueRule = double (*)(const Parameters& params, int16_t e, int16_t a);
double game_value_t(const Parameters& params, int16_t e, int16_t a);
double game_value_a(const Parameters& params, int16_t e, int16_t a);
double game_value_f(const Parameters& params, int16_t e, int16_t a);

// A decision rule: offered each candidate of a season, it may take it into result and says
// through result.finished whether the search may stop.
using DecisionRule = void (*)(CareerRecord& result, const CareerRecord& candidate);
// Takes a candidate whose RV value is at least result's, so among equals the later wins.
void keep_best(CareerRecord& result, const CareerRecord& candidate);
// Takes the candidate sold at result's target sale age and stops.
void sell_at_target_age(CareerRecord& result, const CareerRecord& candidate);
// Takes the record of the career's last season and stops.
void take_career_end(CareerRecord& result, const CareerRecord& record);

// True when the record's career has no further season: the player's rules end it, or the
// record has no room for another season.
bool career_ends(const CareerRecord& record);

struct SimulationState {
    PositionClass position_class = PositionClass::f;
    Position position = pos_s;  // where the games are played
    GameValueRule game_value = game_value_f;
    int16_t season = 0;             // 0 is the current season
    int32_t factor = start_factor;  // discount in percent
    DecisionRule on_sale = keep_best;
    DecisionRule on_season_end = keep_best;
};

// The state at the start of a run for the player.
SimulationState start_state(const PlayerRecord& player, DecisionRule on_sale,
                            DecisionRule on_season_end);

// The rounds to simulate next within a season, with the season's rows.
struct RoundRange {
    int16_t first_round = 1;
    int16_t last_round = 0;
    const RoundInts* strength_row = nullptr;
    const RoundInts* training_row = nullptr;
};

// What one search shares across its runs: the parameters held within the bounds that
// `setze` keeps, and the per-game values already computed (a game's value depends only on
// the rule, the level at the position and the required strength).
class Simulation {
  public:
    explicit Simulation(const Parameters& params);

    const Parameters& params() const { return params_; }
    double game_value(GameValueRule rule, int16_t e, int16_t a);

  private:
    static constexpr int cached_levels = 32;
    static constexpr int cached_strengths = 21;

    Parameters params_;
    GameValueRule cached_rule_ = nullptr;
    std::array<double, cached_levels * cached_strengths> values_;  // read only where known_
    std::array<uint8_t, cached_levels * cached_strengths> known_{};
};

// The parameters as the valuation reads them: every number within the bounds that `setze`
// keeps (round numbers 1 to 11, games per round 0 to 10, and so on), so that no set can
// index past a round list, divide by zero or value a career under a model `setze` refuses.
// The Platz sequences are held within their bounds where they are read.
Parameters bounded_parameters(const Parameters& params);

// The Stärke row of a season for a position class, through the class's Platz sequence.
const RoundInts& strength_row_for(const Parameters& params, PositionClass position_class,
                                  int16_t season);
// The training flags of the player's season: the Training row of his age, or every round
// when his percent is 0 or less.
const RoundInts& training_row_of_player(const Parameters& params, const PlayerRecord& player);

// Stores the season in target at the state's season, discounted by the state's factor, and
// updates target's player, sale, trained age and totals.
void record_season(const Parameters& params, CareerRecord& target, const SeasonEntry& entry,
                   const SimulationState& state, bool sold);

// Simulates the state's season of work with the training flags, offers its sale candidate and
// its end-of-season record, and unless result is finished moves state and work into the next
// season.
void simulate_season(Simulation& simulation, const RoundInts& training_row, SimulationState& state,
                     CareerRecord& work, CareerRecord& result);
// Simulates the career from the state on without training until result is finished.
void simulate_without_training(Simulation& simulation, SimulationState state, CareerRecord work,
                               CareerRecord& result);

// The optimizing search: for every number of trained seasons the untrained continuation,
// keeping the candidate with the highest RV value (the later one among equals).
void optimize_career(const Parameters& params, CareerRecord& result, const PlayerRecord& player);
// The dictated career: training while the age is at most train_until_age, then the sale in
// the season of age sell_at_age, or the best untrained continuation when that age is not
// given (-3) or already past.
void dictated_career(const Parameters& params, CareerRecord& result, const PlayerRecord& player,
                     int16_t train_until_age, int16_t sell_at_age);

}  // namespace kef
