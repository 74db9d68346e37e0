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
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// What the text of one `liste` asks for.
struct ListeOptions {
    SquadOrder order = SquadOrder::rv;
    bool order_given = false;
    bool csv = false;
    std::string_view file;  // the first other word after c (a part of the text); empty for none
    bool remove = false;
    bool clear = false;
    char refused = '\0';  // the first character that is no option of `liste`
};

ListeOptions parse_liste_options(std::string_view text);

// The handler of "liste": rest is the text behind the command word. current is the player
// whose row -e removes. Every message goes to out.
Outcome liste_command(SquadList& squad, const PlayerRecord& current, const CsvTarget& target,
                      Output& out, std::string_view rest);

}  // namespace kef
