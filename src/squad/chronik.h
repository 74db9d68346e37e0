// `chronik`: the history that the squad's database holds.
//
//     chronik             the current player in every snapshot of the database kader.db:
//                         date, round, display and the three values, with a bar chart of
//                         his RV-Wert
//     chronik 'Name'      the player of that name, who need not be the current one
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
// A player is known by his name as typed, or without a name by his display; a name typed in
// another spelling is another player, also where CP437 shows both alike.
#pragma once

#include <string_view>

#include "player/record.h"
#include "squad/squad_file.h"
#include "squad/squad_list.h"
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

// The handler of "chronik": rest is the text behind the command word; current is the key of
// the player whose history it shows without a name in quotes (squad_key). Every message goes
// to out.
Outcome chronik_command(const SquadEntry& current, const SquadStoreTarget& store, Output& out,
                        const LineText& rest);

}  // namespace kef
