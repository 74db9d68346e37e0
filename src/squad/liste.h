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
//     liste -s [Datei] [-f], liste -v [Datei | Nummer] [-n Nummer], liste -b Datei,
//     liste -n [Datei], liste -x Nummer
//                      the squad's database and its command file (squad/liste_forms.h)
//     liste -a [Datei | Nummer] [-n Nummer]
//                      the change of every value since the snapshot, split into time,
//                      player and model (squad/change_split.h)
//
// Letters may stand in one group ("-Gc kader"); case matters, as for `wert`. The file name
// is the first word after c, s, v or b that does not begin with "-"; a word of digits after v
// or a alone is the number of a snapshot of kader.db. -e, -l and -x stand alone; c, s, v and
// b exclude each other, and a stands without them; n without v or a brings the squad back; f
// goes with s only.
#pragma once

#include <string>
#include <string_view>

#include "io/csv.h"
#include "player/record.h"
#include "squad/liste_forms.h"
#include "squad/squad_list.h"
#include "squad/work.h"
#include "text/cp437.h"
#include "text/line.h"
#include "text/options.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// The options of `liste`.
inline constexpr CommandOption liste_options[] = {
    {'N', OptionWord::none, "NL-Wert"},
    {'G', OptionWord::none, "GH-Wert"},
    {'R', OptionWord::none, "RV-Wert"},
    {'c', OptionWord::required, "CSV-Datei"},
    {'e', OptionWord::none, "entfernt die Zeile"},
    {'l', OptionWord::none, "leert die Liste"},
    {'s', OptionWord::optional, "speichert die Liste"},
    {'v', OptionWord::optional, "Änderung"_cp},
    {'n', OptionWord::optional, "früheren Stand"_cp},
    {'b', OptionWord::required, "Befehlsdatei"},
    {'a', OptionWord::optional, "Zeit, Spieler und Modell"},
    {'f', OptionWord::none, "trotzdem speichern"},
    {'x', OptionWord::optional, "Stand entfernen"},
};

// The handler of "liste": rest is the text behind the command word. work holds the list, the
// current player (whose row -e removes) and the model that a snapshot records; store says
// where the files go. Every message goes to out; a refusal gives refused, a file that could not be
// written failed.
Outcome liste_command(SquadWork& work, const SquadStoreTarget& store, Output& out,
                      const LineText& rest);

}  // namespace kef
