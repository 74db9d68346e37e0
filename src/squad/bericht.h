// `bericht`: the squad as one self-contained HTML page, to look at in a browser, on a phone or
// printed on A4.
//
//     bericht [Datei] [-d Datenbank]
//
// The file (default "bericht", extension ".html") is completed as `liste -c` completes its
// file and replaced whole. The page shows the time, the season, the round and the squad table
// of `liste`
// (every column sorted by a click on its heading, or on opening by the fragment
// "#sort=Spalte", "#sort=Spalte,auf" or "#sort=Spalte,ab", Spalte a heading such as RV-Wert
// or a change column's name NL-Änderung, GH-Änderung, RV-Änderung). With the squad's database
// (kader.db, or the one of -d) it also shows each value's change since the last Stand, the
// squad's totals over the Stände as a chart with a table of the Stände (and whether the model
// changed from one to the next), each player's RV-Wert over the Stände as a small chart, and
// the current player's plan grid as a heat map with the best course marked. Without a
// database it shows the table alone.
//
// The page holds everything it needs (style, pictures, the few lines of script that sort);
// it loads nothing, and every name on it is text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "player/record.h"
#include "squad/liste_forms.h"
#include "squad/snapshots.h"
#include "squad/squad_file.h"
#include "squad/squad_list.h"
#include "text/line.h"
#include "text/options.h"
#include "text/outcome.h"
#include "text/output.h"
#include "valuation/plan.h"
#include "valuation/valuation.h"

namespace kef {

// The options of `bericht`, and its one operand, the file.
inline constexpr CommandOption bericht_options[] = {
    {'d', OptionWord::required, "Datenbank"},
};
inline constexpr CommandSyntax bericht_syntax = {bericht_options, {1, "Datei"}};

// What the database adds to the report.
struct ReportHistory {
    std::string database;            // the database's name as kef shows it (CP437)
    std::vector<Snapshot> stands;    // oldest first; at least one
    bool run_model_differs = false;  // the run values under another model than the last Stand
};

// Everything the page shows, gathered before it is written.
struct ReportInput {
    std::string time;  // when the report was made, "JJJJ-MM-TT hh:mm:ss"
    int16_t season = 1;
    int16_t round = 1;
    int16_t section = 1;
    std::vector<SquadEntry> rows;  // in the order of `liste`
    std::optional<ReportHistory> history;
    // The current player, his plan grid and his valuation along its best course, shown with a
    // history.
    PlayerRecord current;
    const PlanGrid* plan = nullptr;
    const WertResult* plan_best = nullptr;
};

// The page, in UTF-8.
std::string report_html(const ReportInput& input);

// The handler of "bericht": rest is the text behind the command word; current is the player
// whose plan the page shows. Every message goes to out. An empty list is refused; a database
// named by -d must exist, the default one is left out when there is none.
Outcome bericht_command(const SquadList& squad, const PlayerRecord& current,
                        const SquadModel& model, const SquadStoreTarget& store, Output& out,
                        const LineText& rest);

}  // namespace kef
