// `nimm`: a player of the squad list by name.
//
//     nimm 'Name'              makes the player of that name (as typed) the current player,
//                              with his extras
//     nimm 'Name' Änderungen   changes him first and keeps what is not given: an age
//                              ("iv"), a level ("8"), a level up or down ("+1", "-2"), a
//                              level limit (">12") and extras as the entry reads them
//                              ("[1.5]", "(2)", "3*V", "2 DP", "1 HS"), in any order; he is
//                              valued again with his own `wert` words, his row replaced and
//                              his value line shown
//
// A change is his line as kef writes it, with the new age and level, and the extras given
// after it: the entry's own rules take it (a level limit that the line does not write follows
// the new age and level). A name that is not in the list is refused with its name.
#pragma once

#include "squad/work.h"
#include "text/line.h"
#include "text/notes.h"
#include "text/outcome.h"
#include "text/output.h"
#include "valuation/valuation.h"

namespace kef {

// The handler of "nimm": rest is the text behind the command word; utf8 tells how the host
// spells the line (the UTF-8 setting). What a change passes over, notes says, and the row is
// marked as an entry not taken whole would be. valued is the valuation of the player taken,
// with his words (for "Aktuell", so that `kauf` compares with him); untouched on a refusal.
Outcome nimm_command(SquadWork& work, Output& out, const LineText& rest, bool utf8, Notes& notes,
                     WertResult& valued);

}  // namespace kef
