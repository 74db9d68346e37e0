// The squad as a command file (`liste -b`): per row the entry line that re-enters the player
// as he was valued and the `wert` line with the numbers that chose his course, so that `ein`
// of the file rebuilds the same squad list under the same parameters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "player/record.h"
#include "squad/squad_list.h"
#include "valuation/wert.h"

namespace kef {

// The entry line of the player, without its line end: ":", the name in quotes (name_spelling,
// the name as it is to be written; none for a player without a name), the positions, age and
// level, and each extra that the entry would not set by itself. Entering the line gives the
// same record: the run of position letters makes the positions he cannot play (-1) and the
// others, whose strengths follow as count items.
std::string entry_line(const PlayerRecord& player, std::string_view name_spelling);

// The numbers of a `wert` that decide its values, as words: the training age and the sale
// age when given, or "-v" for a sale age given without a training age; empty when none is.
std::string wert_words(const WertOptions& options);
// The `wert` line of a row: its words and the letter h, so that the file shows one value line
// per player.
std::string wert_line(std::string_view words);

// The whole text of the command file: a comment line, then per row its entry line and its
// `wert` line, in the order the rows were first valued. utf8: the names as typed (the file is
// read in the UTF-8 setting), else in CP437.
std::string squad_command_file(const std::vector<SquadEntry>& rows, bool utf8);

}  // namespace kef
