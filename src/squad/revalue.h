// The squad valued again: each row's player under the model of now, with the `wert` words
// that he was valued with, so that a new round, a new season or a changed player leaves the
// list as `wert` with those words would leave it.
#pragma once

#include <string_view>

#include "params/parameters.h"
#include "player/record.h"
#include "squad/squad_list.h"
#include "table/trade_table.h"
#include "valuation/valuation.h"
#include "valuation/wert.h"

namespace kef {

// What `wert` with these words (its numbers and letters, as wert_words writes them) gives
// for the player under the parameters and the table, without a report.
WertResult value_with_words(const PlayerRecord& player, std::string_view words,
                            const Parameters& params, const TradeValueTable& table);
// The same, with what earlier valuations under the same parameters computed.
WertResult value_with_words(ValuationCache& cache, const PlayerRecord& player,
                            std::string_view words, const Parameters& params,
                            const TradeValueTable& table);

// The row of player valued with the words of row, keeping what the row knows beyond the
// valuation: the name as typed, the `wert` words and the mark of an entry not taken whole.
SquadEntry revalued_entry(ValuationCache& cache, const SquadEntry& row, const PlayerRecord& player,
                          const Parameters& params, const TradeValueTable& table);

// Every row valued again in its place, the rows sharing the cache. What out holds reaches one
// who follows it while the rows are valued (Output::keep_up).
void revalue_squad(ValuationCache& cache, SquadList& squad, const Parameters& params,
                   const TradeValueTable& table, Output& out);

}  // namespace kef
