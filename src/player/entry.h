// Player entry: `spieler` and ":" fill the current player from one line of text.
#pragma once

#include <cstdint>
#include <string_view>

#include "player/record.h"

namespace kef {

// The counters of the automatic names "-n": the round of the last one and its running number.
struct AutoNameCounters {
    int16_t round = 0;
    int16_t count = 0;
};

// Reads the player from text in place. round is the current round (`Ab-Runde`), which the
// automatic names count. Nothing is reported: an item that is not accepted is skipped.
void enter_player(PlayerRecord& player, AutoNameCounters& names, int16_t round,
                  std::string_view text);

}  // namespace kef
