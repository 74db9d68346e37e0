// `wert`: values the current player and writes the report.
#pragma once

#include <cstdint>
#include <string_view>

#include "params/parameters.h"
#include "player/record.h"
#include "table/trade_table.h"
#include "text/output.h"
#include "valuation/summary.h"

namespace kef {

// What one `wert` valued: the player's NL and GH value now, and the chosen career's totals.
struct WertResult {
    int32_t nl_value = 0;
    int32_t gh_value = 0;
    CareerSummary summary;
};

// The handler of "wert": rest is the text behind the command word, line end included.
WertResult wert_command(const PlayerRecord& player, const Parameters& params,
                        const TradeValueTable& table, Output& out, std::string_view rest);

}  // namespace kef
