// `liste`: the squad list of the run as a table, sorted by a value column, or as a CSV file;
// and the forms that empty the list or remove the current player's row.
//
//     liste            the table, sorted by RV-Wert, highest first
//     liste -N         sorted by NL-Wert (-G by GH-Wert, -R by RV-Wert)
//     liste -c Datei   the same rows as a CSV file (default extension ".csv", completed
//                      against the output name as `aus` completes it), or as a workbook
//                      when the name ends in ".xlsx"; -N, -G, -R choose the order of its
//                      rows too
//     liste -e         removes the current player's row
//     liste -l         empties the list
//
// Letters may stand in one group ("-Gc kader"); case matters, as for `wert`. The file name
// is the first word after c that does not begin with "-". -e and -l stand alone.
#pragma once

#include <string>
#include <string_view>

#include "player/record.h"
#include "squad/squad_list.h"
#include "text/csv.h"
#include "text/line.h"
#include "text/options.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// The options of `liste`.
inline constexpr OptionSpec liste_options[] = {
    {'N', OptionWord::none, "nach NL-Wert"},
    {'G', OptionWord::none, "nach GH-Wert"},
    {'R', OptionWord::none, "nach RV-Wert"},
    {'c', OptionWord::required, "CSV-Datei oder Arbeitsmappe"},
    {'e', OptionWord::none, "Spieler entfernen"},
    {'l', OptionWord::none, "Liste leeren"},
};

// The handler of "liste": rest is the text behind the command word. current is the player
// whose row -e removes. Every message goes to out; a refusal gives refused, a file that could
// not be written failed.
Outcome liste_command(SquadList& squad, const PlayerRecord& current, const CsvTarget& target,
                      Output& out, const LineText& rest);

}  // namespace kef
