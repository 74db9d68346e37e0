// `runde`: the week and the season of the squad.
//
//     runde        the season, the round (Ab-Runde) of Anzahl-Runden and In-Abschnitt
//     runde +      the next round; after the season's last round round 1 of the next season,
//                  every player of the squad list and the current player one age class older
//     runde N      round N of the current season
//
// A move prints one line of what changed, naming every player who aged and each who ended
// his career by age (a player at age x, whose row leaves the list); the new round starts
// whole (In-Abschnitt 1), and every row of the list is valued again with its own `wert`
// words under the new round.
#pragma once

#include <string_view>

#include "player/record.h"
#include "squad/work.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// The player with another age and level, as entering his line (the line that kef writes for
// him) with that age and level gives him: a level limit that the line would not write (the
// default of his age and level) becomes the default of the new ones, one that it writes stays
// where the entry takes it (from the level up to 20).
PlayerRecord with_age_and_level(const PlayerRecord& player, int16_t age, int16_t level);
// The player one age class older, as entering his line with the next age gives him: a level
// limit that the line would not write (the default of his age and level) becomes the default
// of the new age, one that it writes stays where the entry takes it. Age x has no next class:
// the player is given back as he is.
PlayerRecord one_class_older(const PlayerRecord& player);
// True when the player's career ends at the season's change: age x has no next class.
bool ends_career_by_age(const PlayerRecord& player);

// The handler of "runde": rest is the text behind the command word.
Outcome runde_command(SquadWork& work, Output& out, std::string_view rest);

}  // namespace kef
