#include "valuation/valuation.h"

#include <cstring>

#include "player/display.h"
#include "valuation/career_internal.h"
#include "valuation/formulas.h"
#include "valuation/plan.h"

namespace kef {
namespace {

// The GH value under parameters already held within their bounds.
int32_t gh_value_bounded(const TradeValueTable& table, const Parameters& bounded,
                         const PlayerRecord& player) {
    return bounded.ghw_extra != 0 ? gh_value_extra_of(table, bounded, bounded.ab_runde, player)
                                  : gh_value_of(table, bounded, bounded.ab_runde, player);
}

WertResult result_of(const Parameters& bounded, const TradeValueTable& table,
                     const PlayerRecord& player, const WertOptions& options) {
    WertResult valued;
    valued.nl_value = nl_value_of(player);
    valued.gh_value = gh_value_bounded(table, bounded, player);
    valued.options = options;
    valued.display = player_display(player, report_display_limit);
    return valued;
}

void take_line(WertResult& valued, const CareerLine& line) {
    valued.summary = line.summary;
    valued.trained_age = line.trained_age;
    valued.sale_age = line.sale_age;
    valued.end_player = line.player;
}

bool searched(const WertOptions& options) {
    return options.train_until_age == age_not_given;
}

// A valuation whose report shows the course season by season: the search that records it.
WertResult value_with_seasons(const Parameters& params, const TradeValueTable& table,
                              const PlayerRecord& player, const WertOptions& options) {
    const CareerRecord course =
        searched(options)
            ? optimize_career(params, player)
            : dictated_career(params, player, options.train_until_age, options.sell_at_age);
    return value_along(params, table, player, course, options);
}

// Any other valuation: the search on lines.
WertResult value_on_lines(Simulation& simulation, const TradeValueTable& table,
                          const PlayerRecord& player, const WertOptions& options) {
    WertResult valued = result_of(simulation.params(), table, player, options);
    take_line(valued, searched(options) ? optimize_line(simulation, player)
                                        : dictated_line(simulation, player, options.train_until_age,
                                                        options.sell_at_age));
    return valued;
}

}  // namespace

ValuationCache::ValuationCache() = default;
ValuationCache::~ValuationCache() = default;

Simulation& ValuationCache::simulation_for(const Parameters& params) {
    // The parameters are compared as the bytes they are: equal bytes are equal parameters.
    // Parameters that differ only where their bytes mean nothing make a new simulation, which
    // gives the same values.
    if (simulation_ && std::memcmp(&params, made_for_.data(), made_for_.size()) == 0) {
        return *simulation_;
    }
    simulation_ = std::make_unique<Simulation>(params);
    std::memcpy(made_for_.data(), &params, made_for_.size());
    return *simulation_;
}

int32_t gh_value_now(const TradeValueTable& table, const Parameters& params,
                     const PlayerRecord& player) {
    return gh_value_bounded(table, bounded_parameters(params), player);
}

WertResult value_player(const Parameters& params, const TradeValueTable& table,
                        const PlayerRecord& player, const WertOptions& options) {
    if (options.shows_seasons()) return value_with_seasons(params, table, player, options);
    Simulation simulation(params);
    return value_on_lines(simulation, table, player, options);
}

WertResult value_player(ValuationCache& cache, const Parameters& params,
                        const TradeValueTable& table, const PlayerRecord& player,
                        const WertOptions& options) {
    if (options.shows_seasons()) return value_with_seasons(params, table, player, options);
    return value_on_lines(cache.simulation_for(params), table, player, options);
}

WertResult value_along(const Parameters& params, const TradeValueTable& table,
                       const PlayerRecord& player, const CareerRecord& course,
                       const WertOptions& options) {
    WertResult valued = result_of(bounded_parameters(params), table, player, options);
    take_line(valued, line_of(course));
    valued.course = course;
    return valued;
}

namespace {

WertResult along_course_end(const Parameters& bounded, const TradeValueTable& table,
                            const PlayerRecord& player, const PlanCell& course_end,
                            const WertOptions& options) {
    WertResult valued = result_of(bounded, table, player, options);
    take_line(valued, {course_end.season_count, course_end.trained_age, course_end.sale_age,
                       course_end.player, course_end.summary});
    return valued;
}

}  // namespace

WertResult value_along(const Parameters& params, const TradeValueTable& table,
                       const PlayerRecord& player, const PlanCell& course_end,
                       const WertOptions& options) {
    return along_course_end(bounded_parameters(params), table, player, course_end, options);
}

WertResult value_along(ValuationCache& cache, const Parameters& params,
                       const TradeValueTable& table, const PlayerRecord& player,
                       const PlanCell& course_end, const WertOptions& options) {
    return along_course_end(cache.simulation_for(params).params(), table, player, course_end,
                            options);
}

}  // namespace kef
