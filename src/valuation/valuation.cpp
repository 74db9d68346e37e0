#include "valuation/valuation.h"

#include "valuation/formulas.h"

namespace kef {

int32_t gh_value_now(const TradeValueTable& table, const Parameters& params,
                     const PlayerRecord& player) {
    const Parameters bounded = bounded_parameters(params);
    return bounded.ghw_extra != 0 ? gh_value_extra_of(table, bounded, bounded.ab_runde, player)
                                  : gh_value_of(table, bounded, bounded.ab_runde, player);
}

WertResult value_player(const Parameters& params, const TradeValueTable& table,
                        const PlayerRecord& player, const WertOptions& options) {
    const CareerRecord course =
        options.train_until_age == age_not_given
            ? optimize_career(params, player)
            : dictated_career(params, player, options.train_until_age, options.sell_at_age);
    return value_along(params, table, player, course, options);
}

WertResult value_along(const Parameters& params, const TradeValueTable& table,
                       const PlayerRecord& player, const CareerRecord& course,
                       const WertOptions& options) {
    WertResult valued;
    valued.nl_value = nl_value_of(player);
    valued.gh_value = gh_value_now(table, params, player);
    valued.summary = course.summary;
    valued.trained_age = course.trained_age;
    valued.sale_age = course.sale_age;
    valued.options = options;
    valued.end_player = course.player;
    valued.course = course;
    return valued;
}

}  // namespace kef
