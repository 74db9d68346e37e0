// The squad's history player by player: every Stand of the database read at once, each
// player's RV-Wert in each of them, and the sheet "Verlauf" of `chronik -k -c` that holds it,
// with a line chart of the squad's totals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/workbook.h"
#include "squad/snapshots.h"
#include "squad/store.h"

namespace kef {

// A row's key in the Stände: its name as typed (UTF-8), which tells apart names that CP437
// shows alike, or without a name its display behind a NUL, which no name holds (a line ends at
// a NUL). display is UTF-8, as the database keeps it.
std::string snapshot_key(const std::string& name_typed, const std::string& display);

// Every Stand of the database, oldest first.
StoreStatus read_stands(Database& db, std::vector<Snapshot>& stands);

// One player of the Stände.
struct PlayerTimeline {
    std::string name;     // as typed, in his last Stand (UTF-8); empty for none
    std::string display;  // in his last Stand (UTF-8)
    std::vector<std::optional<int32_t>> rv_values;  // per Stand; none where he is missing
};
// Every player of the Stände, in the order they first appear.
std::vector<PlayerTimeline> player_timelines(const std::vector<Snapshot>& stands);

// The sheet "Verlauf": per player his name, his display and his RV-Wert in each Stand (a
// column "Stand N" each, empty where he is missing), with a line chart of the totals that the
// sheet totals holds: its column "Stand" along the x axis, and one line for each of its
// columns "NL-Summe", "GH-Summe" and "RV-Summe".
Sheet verlauf_sheet(const std::vector<Snapshot>& stands, const Sheet& totals);

}  // namespace kef
