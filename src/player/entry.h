// Player entry: `spieler` and ":" fill the current player from one line of text.
#pragma once

#include <cstdint>
#include <string_view>

#include "player/record.h"
#include "text/line.h"
#include "text/notes.h"
#include "text/options.h"
#include "text/outcome.h"

namespace kef {

// The one letter of an entry line: "-" and it in place of the quoted name.
inline constexpr CommandOption entry_options[] = {
    {'n', OptionWord::none, "vergibt einen Namen"},
};

// The counters of the automatic names "-n": the round of the last one and its running number.
struct AutoNameCounters {
    int16_t round = 0;
    int16_t count = 0;
};

// Reads the player from text in place. round is the current round (`Ab-Runde`), which the
// automatic names count. An item that is not accepted is skipped, and notes says which (a
// refused name, a refused extra, the text that was not read); the outcome is then noted.
Outcome enter_player(PlayerRecord& player, AutoNameCounters& names, int16_t round,
                     std::string_view text, Notes& notes);
// The characters between the quotes of the name that text gives the player, as the entry reads
// it, in both spellings; empty when text gives no quoted name that the entry takes.
LineText quoted_name_in(const LineText& text);

}  // namespace kef
