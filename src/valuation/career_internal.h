// The career simulation behind the searches of career.h, for the valuation's own sources and
// its tests only. A simulation runs one season at a time from a SimulationState and a working
// CareerRecord; every way the career can end (a sale in some season, or a season's end) is a
// candidate CareerRecord offered to a CandidateSink, which decides what to keep and when the
// simulation may stop. The searches' sink applies a DecisionRule to each candidate; other
// sinks (the planning grid) take every candidate of a pass at once.
#pragma once

#include <array>
#include <cstdint>

#include "params/parameters.h"
#include "player/record.h"
#include "valuation/career.h"

namespace kef {

inline constexpr int32_t start_factor = 100;

// The training flags of a season: none, or every round.
constexpr RoundFlags all_rounds_flag(bool value) {
    RoundFlags row{};
    row.fill(value);
    return row;
}
inline constexpr RoundFlags no_training_row = all_rounds_flag(false);
inline constexpr RoundFlags every_round_row = all_rounds_flag(true);

// The points of one game at level e against the required strength a (called with e >= a).
using GameValueRule = double (*)(const Parameters& params, int16_t e, int16_t a);
double game_value_t(const Parameters& params, int16_t e, int16_t a);
double game_value_a(const Parameters& params, int16_t e, int16_t a);
double game_value_f(const Parameters& params, int16_t e, int16_t a);

// Takes a candidate whose RV value is at least result's, so among equals the later wins.
void keep_best(CareerRecord& result, const CareerRecord& candidate);
// Takes the candidate sold at the target age and stops.
void sell_at_target_age(CareerRecord& result, const CareerRecord& candidate, int16_t target_age);
// Takes the record of the career's last season and stops.
void take_career_end(CareerRecord& result, const CareerRecord& record);

// A decision rule: offered a candidate, it may take it into result and says through
// result.finished whether the search may stop. A sale at a target age carries its target.
struct DecisionRule {
    enum class Kind : uint8_t { keep_best, sell_at_target_age, take_career_end };
    Kind kind = Kind::keep_best;
    int16_t target_age = age_not_given;  // read by sell_at_target_age only
};

inline constexpr DecisionRule keep_best_rule{DecisionRule::Kind::keep_best};
inline constexpr DecisionRule career_end_rule{DecisionRule::Kind::take_career_end};
constexpr DecisionRule sell_at(int16_t target_age) {
    return {DecisionRule::Kind::sell_at_target_age, target_age};
}

void apply_rule(const DecisionRule& rule, CareerRecord& result, const CareerRecord& candidate);

// True when the record's career has no further season: the player's rules end it, or the
// record has no room for another season.
bool career_ends(const CareerRecord& record);

// What a simulation offers its candidates to, in the order of the career: each season's sale
// candidate, then its end-of-season record.
class CandidateSink {
  public:
    // Offered the sale candidate of a season; true when the simulation may stop.
    virtual bool take_sale(const CareerRecord& candidate) = 0;
    // Offered the end-of-season record and whether the career ends with it; true when the
    // simulation may stop.
    virtual bool take_season_end(const CareerRecord& record, bool career_over) = 0;

  protected:
    ~CandidateSink() = default;
};

// The sink of the two searches: the result record and the rules for sale candidates and
// season ends. The search may stop when a rule finishes the result or the career is over.
class RuleSearch final : public CandidateSink {
  public:
    RuleSearch(DecisionRule sale_rule, DecisionRule season_end_rule)
        : on_sale(sale_rule), on_season_end(season_end_rule) {}

    bool take_sale(const CareerRecord& candidate) override;
    bool take_season_end(const CareerRecord& record, bool career_over) override;

    CareerRecord result;
    DecisionRule on_sale;
    DecisionRule on_season_end;
};

struct SimulationState {
    PositionClass position_class = PositionClass::f;
    Position position = pos_s;  // where the games are played
    GameValueRule game_value = game_value_f;
    int16_t season = 0;             // 0 is the current season
    int32_t factor = start_factor;  // discount in percent
};

// The state at the start of a run for the player.
SimulationState start_state(const PlayerRecord& player);

// The rounds to simulate next within a season, with the season's rows.
struct RoundRange {
    int16_t first_round = 1;
    int16_t last_round = 0;
    const RoundInts* strength_row = nullptr;
    const RoundFlags* training_row = nullptr;
    int sums_index = -1;  // of the season's rule and Stärke row (Simulation::sums_index)
};

// What one search shares across its runs: the parameters held within the bounds that
// `setze` keeps, their Training rows as flags, and the per-game values already computed (a
// game's value depends only on the rule, the level at the position and the required
// strength).
class Simulation {
  public:
    explicit Simulation(const Parameters& params);
    // Its rows point into its own parameters: a copy would point into the original's.
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    const Parameters& params() const { return params_; }
    double game_value(GameValueRule rule, int16_t e, int16_t a);
    // The training flags of the player's season: the Training row of his age, or every round
    // when his percent is 0 or less.
    const RoundFlags& training_row_of(const PlayerRecord& player) const;
    // The Stärke row of a season (0 to 11) for a position class, as strength_row_for gives
    // it, found once per search.
    const RoundInts& strength_row(PositionClass position_class, int16_t season);

    // What rounds 1 to r (element r, 0 to 11) of a season bring a player who takes no training
    // step and whose games all play alike at this level against the Stärke row: his SWP points
    // and their money (each wrapped as the season's totals wrap) and the games he plays. None
    // for a level beyond the cached ones.
    struct RoundSums {
        std::array<int16_t, max_rounds + 1> points;
        std::array<int32_t, max_rounds + 1> money;
        std::array<int16_t, max_rounds + 1> played;
    };
    // The sums of a rule and a Stärke row are found by their index (-1: none kept), then by
    // the level.
    int sums_index(GameValueRule rule, const RoundInts& strength_row) const;
    const RoundSums* round_sums(int index, int16_t level) {
        if (index < 0 || level < 0 || level >= cached_levels) return nullptr;
        const auto slot = static_cast<std::size_t>(index * cached_levels + level);
        return sums_known_[slot] ? &sums_[slot] : fill_round_sums(slot, index, level);
    }

  private:
    const RoundSums* fill_round_sums(std::size_t slot, int kept, int16_t level);

    static constexpr int cached_levels = 32;
    static constexpr int cached_strengths = 21;
    static constexpr int cached_sums = 3 * cached_levels * staerke_rows;

    Parameters params_;
    std::array<RoundFlags, training_rows> training_{};
    std::array<std::array<const RoundInts*, season_capacity>, 3> strength_rows_{};
    GameValueRule cached_rule_ = nullptr;
    std::array<double, cached_levels * cached_strengths> values_;  // read only where known_
    std::array<uint8_t, cached_levels * cached_strengths> known_{};
    std::array<RoundSums, cached_sums> sums_;  // read only where sums_known_
    std::array<uint8_t, cached_sums> sums_known_{};
};

// The Stärke row of a season for a position class, through the class's Platz sequence.
const RoundInts& strength_row_for(const Parameters& params, PositionClass position_class,
                                  int16_t season);

// Stores the season in target at the state's season, discounted by the state's factor, and
// updates target's player, sale, trained age and totals.
void record_season(const Parameters& params, CareerRecord& target, const SeasonEntry& entry,
                   const SimulationState& state, bool sold);

// Simulates the state's season of work with the training flags and offers its sale candidate
// and its end-of-season record to sink. Returns true when the simulation stops there (the
// sink says so, or the career is over); otherwise state and work have moved into the next
// season.
bool simulate_season(Simulation& simulation, const RoundFlags& training_row, SimulationState& state,
                     CareerRecord& work, CandidateSink& sink);
// The totals and the course of a career without its seasons' records: what the searches of
// `wert` keep of a candidate when no report shows its seasons.
struct CareerLine {
    int16_t season_count = 0;
    int16_t trained_age = never_trained;
    int16_t sale_age = no_sale;
    PlayerRecord player;
    CareerSummary summary;

    friend bool operator==(const CareerLine&, const CareerLine&) = default;
};

CareerLine line_of(const CareerRecord& record);
// True when the line's career has no further season, as career_ends says of a record.
bool line_ends(const CareerLine& line);

// What a simulation on lines offers its candidates to, as CandidateSink for records.
class LineSink {
  public:
    virtual bool take_sale(const CareerLine& candidate) = 0;
    virtual bool take_season_end(const CareerLine& line, bool career_over) = 0;

  protected:
    ~LineSink() = default;
};

// The rules of RuleSearch on lines.
class LineSearch final : public LineSink {
  public:
    LineSearch(DecisionRule sale_rule, DecisionRule season_end_rule)
        : on_sale(sale_rule), on_season_end(season_end_rule) {}

    bool take_sale(const CareerLine& candidate) override {
        apply(on_sale, candidate);
        return finished;
    }
    bool take_season_end(const CareerLine& line, bool career_over) override {
        apply(on_season_end, line);
        if (career_over) finished = true;
        return finished;
    }

    DecisionRule on_sale;
    DecisionRule on_season_end;
    CareerLine result;
    bool finished = false;

  private:
    void apply(const DecisionRule& rule, const CareerLine& candidate) {
        switch (rule.kind) {
            case DecisionRule::Kind::keep_best:
                if (candidate.summary.rv_value >= result.summary.rv_value) result = candidate;
                finished = false;
                break;
            case DecisionRule::Kind::sell_at_target_age:
                finished = rule.target_age == candidate.player.age;
                if (finished) result = candidate;
                break;
            case DecisionRule::Kind::take_career_end:
                finished = line_ends(candidate);
                if (finished) result = candidate;
                break;
        }
    }
};

// simulate_season and simulate_without_training on lines: the same rounds, candidates and
// stops, without the seasons' records (a season without a training step is added at once).
bool simulate_line_season(Simulation& simulation, const RoundFlags& training_row,
                          SimulationState& state, CareerLine& work, LineSink& sink);
void simulate_line_without_training(Simulation& simulation, SimulationState state,
                                    const CareerLine& work, LineSink& sink);

// optimize_career and dictated_career on lines: the same candidates in the same order, and
// the line of the record they choose, without copying seasons.
CareerLine optimize_line(Simulation& simulation, const PlayerRecord& player);
CareerLine dictated_line(Simulation& simulation, const PlayerRecord& player,
                         int16_t train_until_age, int16_t sell_at_age);

// Simulates the career from the state on without training until the simulation stops, in
// scratch, which starts as a copy of work.
void simulate_without_training(Simulation& simulation, SimulationState state,
                               const CareerRecord& work, CareerRecord& scratch,
                               CandidateSink& sink);

}  // namespace kef
