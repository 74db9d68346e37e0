#include "squad/revalue.h"

#include "valuation/career.h"
#include "valuation/formulas.h"

namespace kef {

WertResult value_with_words(const PlayerRecord& player, std::string_view words,
                            const Parameters& params, const TradeValueTable& table) {
    WertResult valued;
    valued.options = parse_wert_options(words);
    const WertOptions& options = valued.options;
    const CareerRecord career =
        options.train_until_age == age_not_given
            ? optimize_career(params, player)
            : dictated_career(params, player, options.train_until_age, options.sell_at_age);
    valued.nl_value = nl_value_of(player);
    valued.gh_value = gh_value_now(table, params, player);
    valued.summary = career.summary;
    valued.trained_age = career.trained_age;
    valued.sale_age = career.sale_age;
    return valued;
}

SquadEntry revalued_entry(const SquadEntry& row, const PlayerRecord& player,
                          const Parameters& params, const TradeValueTable& table) {
    SquadEntry entry =
        squad_entry_of(player, value_with_words(player, row.wert_words, params, table));
    entry.name_typed = row.name_typed;
    entry.wert_words = row.wert_words;
    entry.passed_over = row.passed_over;
    return entry;
}

void revalue_squad(SquadList& squad, const Parameters& params, const TradeValueTable& table) {
    // Put one by one: two players without a name whose displays became alike are one row.
    SquadList valued;
    for (const SquadEntry& row : squad.entries())
        put_in_squad(valued, revalued_entry(row, row.player, params, table));
    squad = std::move(valued);
}

}  // namespace kef
