// `liste`: the squad list of the run as a table, sorted by a value column, or as a CSV file;
// and the forms that empty the list or remove the current player's row.
//
//     liste            the table, sorted by RV-Wert, highest first
//     liste -N         sorted by NL-Wert (-G by GH-Wert, -R by RV-Wert)
//     liste -c Datei   the same rows as a CSV file (default extension ".csv", completed
//                      against the output name as `aus` completes it); -N, -G, -R choose
//                      the order of its rows too
//     liste -e         removes the current player's row
//     liste -l         empties the list
//     liste -s [Datei], liste -v [Datei] [Nummer], liste -b Datei
//                      the squad's database and command file (squad/liste_forms.h)
//
// Letters may stand in one group ("-Gc kader"); case matters, as for `wert`. The file name
// is the first word after c, s, v or b that does not begin with "-"; after v a word of digits
// is the number of a snapshot. -e and -l stand alone; c, s, v and b exclude each other.
#pragma once

#include <string>
#include <string_view>

#include "player/record.h"
#include "squad/liste_forms.h"
#include "squad/squad_list.h"
#include "text/csv.h"
#include "text/output.h"

namespace kef {

// What the text of one `liste` asks for.
struct ListeOptions {
    SquadOrder order = SquadOrder::rv;
    bool order_given = false;
    bool csv = false;
    bool save = false;          // s
    bool compare = false;       // v
    bool command_file = false;  // b
    std::string_view file;      // the first other word after c, s, v or b (a part of the text)
    std::string_view snapshot;  // after v: the first word of digits; empty for none
    bool remove = false;
    bool clear = false;
    char refused = '\0';  // the first character that is no option of `liste`
};

ListeOptions parse_liste_options(std::string_view text);

// The handler of "liste": rest is the text behind the command word. current is the player
// whose row -e removes; model is what a snapshot records; store says where the files go.
// Every message goes to out.
Outcome liste_command(SquadList& squad, const PlayerRecord& current, const SquadModel& model,
                      const SquadStoreTarget& store, Output& out, std::string_view rest);

}  // namespace kef
