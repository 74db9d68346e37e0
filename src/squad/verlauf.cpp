/*
 * Turns the saved stands of a squad into a sheet with one row per player and one value column per
 * stand, plus a chart of the totals. Stands are read from the database first; the later steps work
 * only on those in memory. A stand's position in that vector is also its slot in each player's
 * values, so columns and values must keep the same order.
 */
#include "squad/verlauf.h"

#include <algorithm>
#include <unordered_map>

namespace kef {

// The leading NUL keeps a display-only row apart from a typed name of equal text: display "Kim"
// without a name gives "\0Kim", not "Kim".
std::string snapshot_key(const std::string& name_typed, const std::string& display) {
    return name_typed.empty() ? std::string(1, '\0') + display : name_typed;
}

// If the history fails, stands is untouched; if a later snapshot fails, it holds those read so
// far. A line without a snapshot is skipped.
StoreStatus read_stands(Database& db, std::vector<Snapshot>& stands) {
    std::vector<SquadHistoryLine> lines;
    if (const StoreStatus status = squad_history(db, lines); status != StoreStatus::ok) {
        return status;
    }
    stands.clear();
    stands.reserve(lines.size());
    for (const SquadHistoryLine& line : lines) {
        std::optional<Snapshot> snapshot;
        if (const StoreStatus status = read_snapshot(db, line.number, snapshot);
            status != StoreStatus::ok) {
            return status;
        }
        if (snapshot) stands.push_back(std::move(*snapshot));
    }
    return StoreStatus::ok;
}

std::vector<PlayerTimeline> player_timelines(const std::vector<Snapshot>& stands) {
    std::vector<PlayerTimeline> players;
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t s = 0; s < stands.size(); ++s) {
        for (const SnapshotRow& row : stands[s].rows) {
            // An existing key keeps its old index; a new one gets the position the push below
            // fills.
            const auto [found, added] =
                index.emplace(snapshot_key(row.name, row.display), players.size());
            if (added) {
                players.push_back({{}, {}, std::vector<std::optional<int32_t>>(stands.size())});
            }
            PlayerTimeline& player = players[found->second];
            // Later stands overwrite the labels, so the last one's display text wins.
            player.name = row.name;
            player.display = row.display;
            player.rv_values[s] = row.rv_value;
        }
    }
    return players;
}

namespace {

int column_named(const Sheet& sheet, std::string_view title) {
    const auto found = std::find(sheet.header.begin(), sheet.header.end(), title);
    return found == sheet.header.end() ? -1 : static_cast<int>(found - sheet.header.begin());
}

SheetCell text_or_empty(const std::string& utf8) {
    return utf8.empty() ? SheetCell{} : SheetCell::of_utf8_text(utf8);
}

}  // namespace

Sheet verlauf_sheet(const std::vector<Snapshot>& stands, const Sheet& totals) {
    Sheet sheet;
    sheet.name = "Verlauf";
    sheet.header = {"Name", "Spieler"};
    for (const Snapshot& stand : stands)
        sheet.header.push_back("Stand " + std::to_string(stand.header.number));
    for (const PlayerTimeline& player : player_timelines(stands)) {
        SheetRow row = {text_or_empty(player.name), text_or_empty(player.display)};
        for (const std::optional<int32_t>& value : player.rv_values)
            row.push_back(value ? SheetCell::of_integer(*value) : SheetCell{});
        sheet.rows.push_back(std::move(row));
    }

    SheetChart chart;
    chart.title = "Summen des Kaders je Stand";
    chart.x_title = "Stand";
    chart.y_title = "Summe";
    const std::size_t last = totals.rows.size();
    // Without a "Stand" column, the first column supplies the categories.
    chart.categories =
        cells_range(totals.name, std::max(column_named(totals, "Stand"), 0), 1, last);
    for (const char* title : {"NL-Summe", "GH-Summe", "RV-Summe"}) {
        const int column = column_named(totals, title);
        if (column >= 0) chart.series.push_back({title, cells_range(totals.name, column, 1, last)});
    }
    // Beside the table, below its header.
    chart.row = 1;
    // Two stands give four columns, 0 to 3; the chart starts at 5, leaving one free.
    chart.column = static_cast<int>(sheet.header.size()) + 1;
    sheet.charts.push_back(std::move(chart));
    return sheet;
}

}  // namespace kef
