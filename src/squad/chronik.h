// `chronik`: the history that the squad's database holds.
//
//     chronik             the current player in every snapshot of the database kader.db:
//                         date, round, display and the three values, with a bar chart of
//                         his RV-Wert
//     chronik -a          the same, and below it each step from one snapshot to the next
//                         with the change of each value split into time, player and model
//                         (squad/change_split.h)
//     chronik -k          the whole squad: per snapshot the date, the number of players and
//                         the three totals, with a chart of the RV-Wert total
//     chronik -d Datei    either from another database (completed as `liste -s` completes it)
//     chronik -c Datei    either as a CSV file (default extension ".csv", completed as
//                         `liste -c` completes it), or as a workbook (sheet "Chronik") when
//                         the name ends in ".xlsx"
//
// A player is known by his name in its CP437 form, or without a name by his display; a name
// typed in another spelling is another player.
#pragma once

#include <string_view>

#include "player/record.h"
#include "squad/squad_file.h"
#include "text/line.h"
#include "text/options.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// The options of `chronik`.
inline constexpr CommandOption chronik_options[] = {
    {'k', OptionWord::none, "ganzen Kader"},
    {'c', OptionWord::required, "CSV-Datei"},
    {'d', OptionWord::required, "andere Datenbank"},
    {'a', OptionWord::none, "Zeit, Spieler und Modell"},
};

// The handler of "chronik": rest is the text behind the command word; current is the player
// whose history it shows. Every message goes to out.
Outcome chronik_command(const PlayerRecord& current, const SquadStoreTarget& store, Output& out,
                        const LineText& rest);

}  // namespace kef
