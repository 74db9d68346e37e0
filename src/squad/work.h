// What the squad's commands (`runde`, `nimm`, the forms of `liste` that bring the squad back)
// work on: the list, the current player with his name as typed and the mark of his entry, the
// parameters (whose round they move), the trade value table and the season.
#pragma once

#include <cstdint>

#include "params/parameters.h"
#include "player/record.h"
#include "squad/squad_list.h"
#include "table/trade_table.h"
#include "valuation/valuation.h"

namespace kef {

struct SquadWork {
    SquadList& squad;
    PlayerRecord& player;
    TypedName& typed_name;
    // The current player's entry line was not taken whole: his row is marked when valued.
    bool& entry_passed_over;
    Parameters& params;
    const TradeValueTable& table;
    int16_t& season;  // from 1; `runde` moves it on after the season's last round
    // What the valuations under the current parameters share (the rows valued again share it).
    ValuationCache& valuations;
};

}  // namespace kef
