// Valuing one player: his NL and GH value as he is now and the course of his career that a
// `wert` with given options chooses (the optimizing search, or the training and sale the user
// dictated), computed without printing. `wert`, `plan` and the squad's commands value through
// value_player; the presenters of wert.h and plan_report.h print what it gives.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "params/parameters.h"
#include "player/record.h"
#include "table/trade_table.h"
#include "valuation/career.h"
#include "valuation/summary.h"

namespace kef {

// The numbers and letters of one `wert`.
struct WertOptions {
    bool show_header = false;   // k
    bool round_table = false;   // r
    bool season_table = false;  // s
    bool values_only = false;   // N, G, R, h
    bool nl_column = false;
    bool gh_column = false;
    bool rv_column = false;
    int16_t train_until_age = age_not_given;  // first number, or never_trained after t
    int16_t sell_at_age = age_not_given;      // second number, or no_sale after v

    // True when the report shows the chosen course season by season (r or s, and not only
    // value columns).
    bool shows_seasons() const { return !values_only && (round_table || season_table); }
};

// What one valuation gives: the player's NL and GH value now, the chosen career's totals and
// course, and the options it was asked with.
struct WertResult {
    int32_t nl_value = 0;
    int32_t gh_value = 0;
    CareerSummary summary;                // summary.rv_value is the RV value
    int16_t trained_age = never_trained;  // the last age trained in, or never_trained
    int16_t sale_age = no_sale;           // the age sold at, or no_sale
    WertOptions options;                  // what the valuation was asked with
    PlayerRecord end_player;              // at the sale, or at the end of his last season
    std::string display;  // the valued player's display, as the report and the squad show it
    // The chosen career season by season: there where options.shows_seasons() (and from
    // value_along); elsewhere the members above tell the course.
    std::optional<CareerRecord> course;
};

class Simulation;
struct PlanCell;
struct CareerLine;
class LineMemo;
class ValuationCache;

// Values player under params and table as a `wert` with options does: the optimizing search
// when options dictate no training age, else the dictated course.
WertResult value_player(const Parameters& params, const TradeValueTable& table,
                        const PlayerRecord& player, const WertOptions& options = {});
// The same, with what earlier valuations under the same parameters computed.
WertResult value_player(ValuationCache& cache, const Parameters& params,
                        const TradeValueTable& table, const PlayerRecord& player,
                        const WertOptions& options = {});

// What valuations under the same parameters share: the parameters held within their bounds,
// their rows, the game values already computed, and the courses found for the players valued
// so far. It is made anew when the parameters change, so a cache gives the values a fresh one
// would.
class ValuationCache {
  public:
    ValuationCache();
    ~ValuationCache();
    ValuationCache(const ValuationCache&) = delete;
    ValuationCache& operator=(const ValuationCache&) = delete;

    // The simulation of params: the one kept, while params are those it was made for.
    Simulation& simulation_for(const Parameters& params);

  private:
    friend WertResult value_player(ValuationCache& cache, const Parameters& params,
                                   const TradeValueTable& table, const PlayerRecord& player,
                                   const WertOptions& options);
    // The course that the search (or the course options dictate) gives player under the
    // parameters of the last simulation_for, which value_player asks first. A player who was
    // valued so before, the same in everything but his name, is not simulated again: the
    // course is the one found then. Valid until the next call.
    const CareerLine& line_for(const PlayerRecord& player, const WertOptions& options);

    std::unique_ptr<Simulation> simulation_;
    std::array<unsigned char, sizeof(Parameters)> made_for_{};
    std::unique_ptr<LineMemo> lines_;
};

// The GH value of the player now, at `Ab-Runde`, in the form `GHW-Extra` chooses.
int32_t gh_value_now(const TradeValueTable& table, const Parameters& params,
                     const PlayerRecord& player);

// The valuation of player along a course already chosen by a search of the caller's (the
// planning grid finds the optimizing search's course on its way).
WertResult value_along(const Parameters& params, const TradeValueTable& table,
                       const PlayerRecord& player, const CareerRecord& course,
                       const WertOptions& options = {});
// The same along what the course comes to (the planning grid's best), without its seasons.
WertResult value_along(const Parameters& params, const TradeValueTable& table,
                       const PlayerRecord& player, const PlanCell& course_end,
                       const WertOptions& options = {});
// The same, with the parameters as the cache holds them within their bounds.
WertResult value_along(ValuationCache& cache, const Parameters& params,
                       const TradeValueTable& table, const PlayerRecord& player,
                       const PlanCell& course_end, const WertOptions& options = {});

}  // namespace kef
