// The career searches: the rest of one player's career, season by season and round by round
// (training steps, games, the sale point after `Letzter-Handel`, the step into the next
// season), and the course of it that a search chooses. `optimize_career` keeps the course
// with the highest RV value; `dictated_career` follows a training age and a sale age given
// by the user. Both return the chosen career as a CareerRecord.
//
// The simulation itself is the valuation's own business (career_internal.h). Records are
// plain values; a search copies of a record only the seasons in use, works on its own copies
// of the player and the parameters and allocates nothing on the heap.
#pragma once

#include <array>
#include <cstdint>

#include "params/parameters.h"
#include "player/record.h"
#include "valuation/summary.h"

namespace kef {

// One entry per season covers every age from "tt" to x.
inline constexpr int season_capacity = 12;

// A truth per round, round r at element r - 1.
using RoundFlags = std::array<bool, max_rounds>;

// Ages that say something else than an age. never_trained is the trained age of a career
// without a counted training step, and as a training age it means "never train"; no_sale is
// the sale age of a career that ends without a sale, and as a sale age it means "never
// sell"; age_not_given is a training or sale age the user did not give.
inline constexpr int16_t never_trained = -2;
inline constexpr int16_t no_sale = 11;
inline constexpr int16_t age_not_given = -3;

// One simulated season. Per-round lists hold round r at element r - 1.
struct SeasonEntry {
    RoundFlags trained{};  // where a training step was taken
    RoundInts points{};    // SWP points of the round, rounded per round
    int16_t swp_points = 0;
    int32_t swp_money = 0;
    int16_t twp_points = 0;  // hundredths: the player's percent per step
    int32_t twp_money = 0;   // the cost of the steps, negative for a positive TWP-Wert
    // A step was taken before the season's last round: the season counts as trained.
    bool counts_as_trained = false;
    PlayerRecord player;  // after the season's last simulated round

    friend bool operator==(const SeasonEntry&, const SeasonEntry&) = default;
};

// One career, possibly unfinished. The seasons from season_count on are as a fresh record holds
// them, so a copy of the first season_count seasons is a copy of the whole record
// (copy_career).
struct CareerRecord {
    int16_t season_count = 0;
    bool finished = false;  // in a search's result: the search may stop
    // The age of the last recorded season with a training step before its last round.
    int16_t trained_age = never_trained;
    int16_t sale_age = no_sale;  // the age at the sale to the NL
    PlayerRecord player;         // at the sale, or at the end of the last season
    std::array<SeasonEntry, season_capacity> seasons{};
    CareerSummary summary;

    friend bool operator==(const CareerRecord&, const CareerRecord&) = default;
};

// Makes target equal to source, copying only the seasons that either of them uses.
void copy_career(CareerRecord& target, const CareerRecord& source);

// The optimizing search: for every number of trained seasons the untrained continuation,
// keeping the candidate with the highest RV value (the later one among equals).
CareerRecord optimize_career(const Parameters& params, const PlayerRecord& player);

// The dictated career: training while the age is at most train_until_age (never_trained:
// no season), then the sale in the season of age sell_at_age (no_sale: the career's end), or
// the best untrained continuation when sell_at_age is age_not_given or already past.
CareerRecord dictated_career(const Parameters& params, const PlayerRecord& player,
                             int16_t train_until_age, int16_t sell_at_age);

// The parameters as the valuation reads them: every number within the bounds that `setze`
// keeps (round numbers 1 to 11, games per round 0 to 10, and so on), so that no set can
// index past a round list, divide by zero or value a career under a model `setze` refuses.
// The Platz sequences are held within their bounds where they are read.
Parameters bounded_parameters(const Parameters& params);

}  // namespace kef
