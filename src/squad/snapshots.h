// The snapshots of a squad database: its schema, the saving of a squad list as a new snapshot
// in one transaction, and the indexed reads of `liste -v` and `chronik`.
//
// The schema (version 2, in PRAGMA user_version; PRAGMA application_id holds kef's mark):
//
//     stand    nummer (serial, from 1), zeit (local "JJJJ-MM-TT hh:mm:ss"), runde (Ab-Runde),
//              abschnitt (In-Abschnitt), parameter (every parameter as `setze` and `= `
//              list them), handelswerte (the table as `ghw` shows it), saison (from 1; NULL
//              in a snapshot of version 1, whose season nobody knows)
//     spieler  stand, zeile (from 1, in the order first valued), name (as typed, the key of a
//              player's history), name_cp437 (its CP437 bytes), anzeige (the display),
//              eingabe (the entry line), wert (the `wert` line), nl_wert, gh_wert, rv_wert,
//              training_bis and verkauf (ages -1 to 10, NULL for none), laufbahn (the course),
//              uebergangen (1 when his entry line was not taken whole, else 0)
//
// Texts are UTF-8; an index on spieler (stand, name_cp437) serves the history, one look-up per
// snapshot (a name as typed has one CP437 form), and takes a save's rows at its end. A newer
// kef opens an older file and brings a file of version 1 up to version 2 in the transaction
// of its first save, every older snapshot kept as it was; a file of a newer schema is refused
// and left as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "squad/store.h"

namespace kef {

inline constexpr int64_t snapshot_schema_version = 2;
// "kef!" in ASCII.
inline constexpr int64_t snapshot_application_id = 0x6B656621;

// What a database holds, as far as kef can tell before it reads or writes.
enum class SchemaState {
    empty,    // no tables at all: a new file, or an empty one
    current,  // kef's schema of this version (or an older one, brought up to date on save)
    foreign,  // tables of another program, or no database at all
    future,   // kef's schema of a newer version
};

// One row of a snapshot. The texts are UTF-8 but name_cp437.
struct SnapshotRow {
    std::string name;        // as typed
    std::string name_cp437;  // the CP437 form
    std::string display;
    std::string entry_line;
    std::string wert_line;
    int32_t nl_value = 0;
    int32_t gh_value = 0;
    int32_t rv_value = 0;
    std::optional<int16_t> trained_age;  // none: no training
    std::optional<int16_t> sale_age;     // none: no sale
    std::string course;
    bool passed_over = false;  // his entry line was not taken whole
};

// The model a snapshot was taken under, and when.
struct SnapshotHeader {
    int64_t number = 0;  // given by the save
    std::string time;
    int16_t round = 1;
    int16_t section = 1;
    std::string parameters;
    std::string trade_values;
    std::optional<int16_t> season;  // none in a snapshot of version 1
};

struct Snapshot {
    SnapshotHeader header;
    std::vector<SnapshotRow> rows;
};

// The state of the database's schema; StoreStatus::not_database when it is no database.
StoreStatus schema_state(Database& db, SchemaState& state);

// Saves rows as a new snapshot in one transaction, which waits for another writer up to the
// busy timeout; an empty database gets kef's schema in the same transaction, one of version 1
// is brought up to date in it. A snapshot of the same season and round (that week's) is
// replaced in place and keeps its number; replaced says so. Gives the number in
// header.number. On any failure the transaction is rolled back and the database is as it
// was; a foreign or future schema is reported in state and nothing is written.
StoreStatus save_snapshot(Database& db, Snapshot& snapshot, SchemaState& state, bool& replaced);
StoreStatus save_snapshot(Database& db, Snapshot& snapshot, SchemaState& state);

// Removes the snapshot of that number with its rows in one transaction; the others keep
// their numbers. found is false when there is none of that number (nothing changes).
StoreStatus remove_snapshot(Database& db, int64_t number, SchemaState& state, bool& found);

// The number of the last snapshot, or none when there is none yet.
StoreStatus last_snapshot_number(Database& db, std::optional<int64_t>& number);
// Reads the snapshot of that number; none when it does not exist.
StoreStatus read_snapshot(Database& db, int64_t number, std::optional<Snapshot>& snapshot);

// One line of a player's history.
struct PlayerHistoryLine {
    int64_t number = 0;
    std::string time;
    int16_t round = 1;
    std::string name;  // as typed in that snapshot
    std::string display;
    int32_t nl_value = 0;
    int32_t gh_value = 0;
    int32_t rv_value = 0;
    std::optional<int16_t> season;  // none in a snapshot of version 1
};
// Every snapshot's row of the player known by his name as typed (name_typed, UTF-8, whose
// CP437 form is name_cp437), or without a name by his display, oldest first.
StoreStatus player_history(Database& db, const std::string& name_cp437,
                           const std::string& name_typed, const std::string& display,
                           std::vector<PlayerHistoryLine>& lines);

// One line of the squad's history: a snapshot's size and totals.
struct SquadHistoryLine {
    int64_t number = 0;
    std::string time;
    int16_t round = 1;
    int64_t players = 0;
    int64_t nl_total = 0;
    int64_t gh_total = 0;
    int64_t rv_total = 0;
    std::optional<int16_t> season;  // none in a snapshot of version 1
};
StoreStatus squad_history(Database& db, std::vector<SquadHistoryLine>& lines);

}  // namespace kef
