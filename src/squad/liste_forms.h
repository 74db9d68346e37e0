// The forms of `liste` that keep the squad beyond the run:
//
//     liste -s [Datei]            saves the squad list as a new snapshot of the database
//                                 (default kader.db) and reports it in one line; a second
//                                 save in the same season and round replaces that week's
//                                 snapshot, which keeps its number. A list with a row whose
//                                 entry line was not taken whole is not saved (its players
//                                 named) unless -f asks for it
//     liste -x Nummer             removes the snapshot of that number from kader.db
//     liste -n [Datei]            brings back the squad of the last snapshot, with its
//                                 season and round, each player valued again under the
//                                 parameters of now with the `wert` words he was valued with
//     liste -v [Datei] [Nummer]   the table with the change of each value column against the
//                                 last snapshot (or the one of that number): "neu" for a
//                                 player the snapshot lacks, its players that this run has
//                                 not valued below the table, the totals with their change,
//                                 and one line when the snapshot was taken under other
//                                 parameters (Ab-Runde and In-Abschnitt aside, which move
//                                 on every week) or another trade value table; without a
//                                 database or a snapshot one line says so, and that is no
//                                 error
//     liste -b Datei              writes the squad as a command file (default extension
//                                 ".kef"): per player his entry line and his `wert` line
//
// Nothing here runs on a `wert`: the database is opened only by these forms.
#pragma once

#include <string>
#include <string_view>

#include "params/parameters.h"
#include "squad/squad_file.h"
#include "squad/squad_list.h"
#include "squad/work.h"
#include "table/trade_table.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// The model the squad was valued under, which a snapshot records, and the season.
struct SquadModel {
    const Parameters& params;
    const TradeValueTable& table;
    int16_t season = 1;  // the season of the squad, which the split of its changes needs
};

// The texts that tell two models apart: every parameter as `setze` and `=` list them, and
// the trade value table as `ghw` shows it, in UTF-8.
std::string parameter_text(const Parameters& params);
std::string trade_value_text(const TradeValueTable& table);

// The parameter text without the lines of Ab-Runde and In-Abschnitt: the round and the
// section move on from week to week under the same model.
std::string model_parameters(std::string_view text);
// True when two snapshots were taken under different models: another parameter than Ab-Runde
// and In-Abschnitt (which move on every week), or another trade value table.
bool models_differ(const SnapshotHeader& a, const SnapshotHeader& b);

// The snapshot of the squad list under the model, taken at time.
Snapshot snapshot_of(const SquadList& squad, const SquadModel& model, const std::string& time);

// save_marked: saves also a list with marked rows (-f).
Outcome save_squad(const SquadList& squad, const SquadModel& model, const SquadStoreTarget& target,
                   const LineText& file_word, bool save_marked, Output& out);
Outcome save_squad(const SquadList& squad, const SquadModel& model, const SquadStoreTarget& target,
                   const LineText& file_word, Output& out);

// Removes the snapshot that number_word names from the database kader.db.
Outcome remove_stand(const SquadStoreTarget& target, const LineText& number_word, Output& out);

// Replaces the squad list with the last snapshot's players, each entered from his line and
// valued with his words; the round, its section and the season become the snapshot's.
Outcome load_squad(SquadWork& work, const SquadStoreTarget& target, const LineText& file_word,
                   Output& out);

// snapshot_word: the number of the snapshot to compare with; empty for the last one.
Outcome compare_squad(const SquadList& squad, SquadOrder order, const SquadModel& model,
                      const SquadStoreTarget& target, const LineText& file_word,
                      std::string_view snapshot_word, Output& out);

// The change of every value since the snapshot (the last one, or the one of snapshot_word),
// split into the parts of time, player and model (squad/change_split.h), with the totals of
// each part.
Outcome split_squad_changes(const SquadList& squad, SquadOrder order, const SquadModel& model,
                            const SquadStoreTarget& target, const LineText& file_word,
                            std::string_view snapshot_word, Output& out);

Outcome write_squad_command_file(const SquadList& squad, const SquadStoreTarget& target,
                                 const LineText& file_word, Output& out);

}  // namespace kef
