// For tests that check what a command did, not its notes: the entry of a player with notes that
// go nowhere.
#pragma once

#include <cstdint>
#include <string_view>

#include "player/entry.h"
#include "player/record.h"
#include "text/notes.h"

namespace kef {

inline void enter_quietly(PlayerRecord& player, AutoNameCounters& names, int16_t round,
                          std::string_view text) {
    Notes none;
    enter_player(player, names, round, text, none);
}

}  // namespace kef
