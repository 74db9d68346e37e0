/*
 * Rebuilds squad rows by parsing the words kept with a row back into options, valuing the player
 * with them and making a fresh row from the result.
 */
#include "squad/revalue.h"

#include "valuation/valuation.h"

namespace kef {

WertResult value_with_words(const PlayerRecord& player, std::string_view words,
                            const Parameters& params, const TradeValueTable& table) {
    // What the parser notes about the words ends here; only the result goes back.
    Notes none;
    return value_player(params, table, player, parse_wert_options(words, none));
}

WertResult value_with_words(ValuationCache& cache, const PlayerRecord& player,
                            std::string_view words, const Parameters& params,
                            const TradeValueTable& table) {
    Notes none;
    return value_player(cache, params, table, player, parse_wert_options(words, none));
}

SquadEntry revalued_entry(ValuationCache& cache, const SquadEntry& row, const PlayerRecord& player,
                          const Parameters& params, const TradeValueTable& table) {
    SquadEntry entry =
        squad_entry_of(player, value_with_words(cache, player, row.wert_words(), params, table));
    // squad_entry_of sees only the player and the result, so these fields must be carried over by
    // hand or a new round would drop them.
    entry.set_name_typed(row.name_typed());
    entry.set_wert_words(row.wert_words());
    entry.passed_over = row.passed_over;
    return entry;
}

void revalue_squad(ValuationCache& cache, SquadList& squad, const Parameters& params,
                   const TradeValueTable& table, Output& out) {
    // Put one by one: two players without a name whose displays became alike are one row.
    SquadList valued;
    for (const SquadEntry& row : squad.entries()) {
        put_in_squad(valued, revalued_entry(cache, row, row.player(), params, table));
        out.keep_up();
    }
    // The loop reads squad's own entries, so the new list replaces it only here.
    squad = std::move(valued);
}

}  // namespace kef
