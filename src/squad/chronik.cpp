#include "squad/chronik.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "io/workbook.h"
#include "player/display.h"
#include "squad/change_split.h"
#include "squad/snapshots.h"
#include "squad/verlauf.h"
#include "text/chart.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "text/table_layout.h"
#include "valuation/formulas.h"

namespace kef {
namespace {

// A display is cut to this many characters, as the squad list cuts it.
constexpr std::size_t display_limit = 80;

// A text of the database (UTF-8) as kef shows it.
std::string shown(const std::string& utf8) {
    std::string text;
    // Where the conversion fails, the stored bytes are shown unchanged rather than nothing.
    return utf8_to_cp437(utf8, text) ? text : utf8;
}

// The history as a CSV file or, for a name ending in ".xlsx", a workbook; with stands, the
// workbook has the sheet "Verlauf" of every player beside it.
Outcome export_chronik(const SquadStoreTarget& store, const LineText& file, const Sheet& sheet,
                       const std::vector<Snapshot>& stands, Output& out) {
    std::vector<Sheet> sheets = {sheet};
    if (!stands.empty()) sheets.push_back(verlauf_sheet(stands, sheet));
    const Exported exported = export_sheets(store.files, file, sheets, out);
    if (exported.outcome == Outcome::ok) {
        out.print("%s: Chronik geschrieben.\n", exported.name.c_str());
    }
    return exported.outcome;
}

// The season of a Stand; empty where the Stand does not know it (one saved before kef kept
// the season).
SheetCell season_cell(const std::optional<int16_t>& season) {
    return season ? SheetCell::of_integer(*season) : SheetCell{};
}

std::string player_key_text(const SquadEntry& player) {
    return player.has_name() ? player.name() : player.display();
}

// The player's row in a snapshot, as his history finds it: by his name as typed, or without a
// name by his display.
const SnapshotRow* row_of(const Snapshot& snapshot, const SquadEntry& player) {
    for (const SnapshotRow& row : snapshot.rows) {
        if (!player.has_name() ? row.name_cp437.empty() && row.display == player.display()
                               : row.name == player.name_typed()) {
            return &row;
        }
    }
    return nullptr;
}

// Each step of the player's history split into the parts of time, player and model: the
// model of each snapshot read back from it, the seasons counted from the first snapshot on
// (a round earlier than the one before begins a new season).
Outcome print_history_split(const std::vector<PlayerHistoryLine>& lines, const SquadEntry& player,
                            SquadDatabase& database, Output& out) {
    struct Step {
        int64_t number;
        std::string shown;
        ValueSplit split;
    };
    std::vector<Step> steps;
    std::optional<SplitModel> model_before;
    std::optional<ValuedPlayer> player_before;
    int16_t season = 1;
    int16_t round_before = 0;
    for (const PlayerHistoryLine& line : lines) {
        std::optional<Snapshot> snapshot;
        if (const StoreStatus status = read_snapshot(database.db, line.number, snapshot);
            status != StoreStatus::ok) {
            return report_store_status(status, database.name.shown, false, out);
        }
        const SnapshotRow* row = snapshot ? row_of(*snapshot, player) : nullptr;
        if (row == nullptr) continue;
        if (model_before && snapshot->header.round < round_before) ++season;
        if (snapshot->header.season) season = *snapshot->header.season;
        round_before = snapshot->header.round;
        const SplitModel model =
            model_of(snapshot->header, season, model_before.value_or(SplitModel{}));
        const ValuedPlayer valued = valued_player_of(*row);
        if (model_before) {
            steps.push_back({line.number, shown(row->display),
                             split_change(*player_before, *model_before, valued, model)});
        }
        model_before = model;
        player_before = valued;
    }
    // One Stand has no step between two: the title and an empty table would say nothing.
    if (steps.empty()) {
        out.print("%s\n", "Änderungen je Stand: nur ein Stand, nichts zu zerlegen."_cp);
        return Outcome::ok;
    }
    std::vector<ValueSplit> splits;
    for (const Step& step : steps)
        splits.push_back(step.split);
    const std::size_t width = split_number_width(splits);
    out.print("%s\n", "Änderungen je Stand, zerlegt:"_cp);
    print_split_title(out, width);
    for (const Step& step : steps) {
        std::string title;
        append_format(title, "Stand %lld: ", static_cast<long long>(step.number));
        title += step.shown;
        out.print("%s\n", title.substr(0, display_limit).c_str());
        print_split_lines(out, step.split, width);
    }
    return Outcome::ok;
}

Outcome show_player(const SquadEntry& current, const LineText& file, bool split,
                    const SquadStoreTarget& store, SquadDatabase& database, Output& out) {
    std::vector<PlayerHistoryLine> lines;
    if (const StoreStatus status =
            player_history(database.db, current.name(), std::string(current.name_typed()),
                           current.display(), lines);
        status != StoreStatus::ok) {
        return report_store_status(status, database.name.shown, false, out);
    }
    if (lines.empty()) {
        out.print("%s: in keinem Stand von %s.\n", player_key_text(current).c_str(),
                  database.name.shown.c_str());
        return Outcome::refused;
    }
    if (!file.empty()) {
        Sheet sheet;
        sheet.name = "Chronik";
        sheet.header = {"Stand",   "Datum",   "Saison",  "Runde",  "Name",
                        "Spieler", "NL-Wert", "GH-Wert", "RV-Wert"};
        for (const PlayerHistoryLine& line : lines) {
            // The name as typed in that Stand, which keeps what CP437 lacks.
            const SheetCell typed =
                line.name.empty() ? SheetCell{} : SheetCell::of_utf8_text(line.name);
            sheet.rows.push_back(
                {SheetCell::of_integer(line.number), SheetCell::of_text(line.time),
                 season_cell(line.season), SheetCell::of_integer(line.round), typed,
                 SheetCell::of_text(shown(line.display)), SheetCell::of_integer(line.nl_value),
                 SheetCell::of_integer(line.gh_value), SheetCell::of_integer(line.rv_value)});
        }
        return export_chronik(store, file, sheet, {}, out);
    }
    // The display between the round and the values, within 80 columns as every table keeps.
    std::vector<PlayerCell> cells;
    std::size_t rest = 5 + 2 + 19 + 2 + 5 + 2;
    for (const PlayerHistoryLine& line : lines) {
        const std::string display = shown(line.display);
        cells.push_back({"", display, compact_display(display)});
        std::string values;
        append_format(values, " %7ld %7ld %7ld", static_cast<long>(line.nl_value),
                      static_cast<long>(line.gh_value), static_cast<long>(line.rv_value));
        rest = std::max(rest, 5 + 2 + 19 + 2 + 5 + 2 + values.size());
    }
    const PlayerColumn column(cells, 7, rest);
    const int width = static_cast<int>(column.width());
    out.print("Chronik von %s (%s):\n", player_key_text(current).c_str(),
              database.name.shown.c_str());
    out.print("%5s  %-19s  %5s  %-*s %7s %7s %7s\n", "Stand", "Datum", "Runde", width, "Spieler",
              "NL-Wert", "GH-Wert", "RV-Wert");
    std::vector<std::string> labels;  // the numbers of the Stände, which the bars show
    std::vector<ChartBar> bars;
    labels.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PlayerHistoryLine& line = lines[i];
        out.print("%5lld  %-19s  %5d  %-*s %7ld %7ld %7ld\n", static_cast<long long>(line.number),
                  line.time.c_str(), line.round, width, column.text(cells[i], i).c_str(),
                  static_cast<long>(line.nl_value), static_cast<long>(line.gh_value),
                  static_cast<long>(line.rv_value));
        bars.push_back({labels.emplace_back(std::to_string(line.number)), line.rv_value});
    }
    print_bar_chart(out, "RV-Wert je Stand:", bars, 4);
    if (!split) return Outcome::ok;
    // Each Stand is read whole for the split: the table reaches its file meanwhile.
    out.flush_now();
    return print_history_split(lines, current, database, out);
}

Outcome show_squad(const LineText& file, const SquadStoreTarget& store, SquadDatabase& database,
                   Output& out) {
    std::vector<SquadHistoryLine> lines;
    if (const StoreStatus status = squad_history(database.db, lines); status != StoreStatus::ok) {
        return report_store_status(status, database.name.shown, false, out);
    }
    if (lines.empty()) return report(no_snapshot_yet(database.name.shown), out);
    if (!file.empty()) {
        Sheet sheet;
        sheet.name = "Chronik";
        sheet.header = {"Stand",   "Datum",    "Saison",   "Runde",
                        "Spieler", "NL-Summe", "GH-Summe", "RV-Summe"};
        for (const SquadHistoryLine& line : lines) {
            sheet.rows.push_back(
                {SheetCell::of_integer(line.number), SheetCell::of_text(line.time),
                 season_cell(line.season), SheetCell::of_integer(line.round),
                 SheetCell::of_integer(line.players), SheetCell::of_integer(line.nl_total),
                 SheetCell::of_integer(line.gh_total), SheetCell::of_integer(line.rv_total)});
        }
        // A workbook holds each player's history beside the totals.
        std::vector<Snapshot> stands;
        if (is_workbook_name(export_file_name(store.files, file).shown)) {
            if (const StoreStatus status = read_stands(database.db, stands);
                status != StoreStatus::ok) {
                return report_store_status(status, database.name.shown, false, out);
            }
        }
        return export_chronik(store, file, sheet, stands, out);
    }
    out.print("Chronik des Kaders (%s):\n", database.name.shown.c_str());
    out.print("%5s  %-19s  %5s  %7s %8s %8s %8s\n", "Stand", "Datum", "Runde", "Spieler",
              "NL-Summe", "GH-Summe", "RV-Summe");
    std::vector<std::string> labels;  // the numbers of the Stände, which the bars show
    std::vector<ChartBar> bars;
    labels.reserve(lines.size());
    for (const SquadHistoryLine& line : lines) {
        out.print("%5lld  %-19s  %5d  %7lld %8lld %8lld %8lld\n",
                  static_cast<long long>(line.number), line.time.c_str(), line.round,
                  static_cast<long long>(line.players), static_cast<long long>(line.nl_total),
                  static_cast<long long>(line.gh_total), static_cast<long long>(line.rv_total));
        bars.push_back({labels.emplace_back(std::to_string(line.number)), line.rv_total});
    }
    print_bar_chart(out, "RV-Summe je Stand:", bars, 4);
    return Outcome::ok;
}

}  // namespace

Outcome chronik_command(const SquadEntry& current, const SquadStoreTarget& store, Output& out,
                        const LineText& rest) {
    // What the run wrote so far reaches its file before a file of the squad is written or read,
    // which can take long without a word: one who follows the output sees it meanwhile.
    out.flush_now();
    QuotedName quoted = take_quoted_name(rest);
    GivenOptions given = parse_options(chronik_options, quoted.rest);
    if (!quoted.given) {
        // The name may also stand after the options (`chronik -a 'Name'`): a word in quotes
        // that no letter takes. A word without quotes is refused as before.
        const GivenOptions named_after = parse_options(CommandSyntax{chronik_options, {1}}, rest);
        if (!named_after.operands().empty()) {
            const LineText& word = named_after.operands().front();
            const std::string_view text = rest.text();
            const auto at = static_cast<std::size_t>(word.text().data() - text.data());
            const char before = at > 0 ? text[at - 1] : '\0';
            const std::size_t after = at + word.size();
            const auto is_quote = [](char c) { return c == '\'' || c == '"'; };
            if (is_quote(before) && after < text.size() && text[after] == before) {
                quoted.given = quoted.closed = true;
                quoted.name = word;
                given = named_after;
            } else if (!word.empty() && is_quote(word.text().front())) {
                quoted.given = true;
            }
        }
    }
    if (quoted.given && !quoted.closed) {
        out.print("%s\n", "Name ohne schließendes Anführungszeichen"_cp);
        return Outcome::refused;
    }
    if (quoted.given && quoted.name.empty()) {
        out.print("Name fehlt\n");
        return Outcome::refused;
    }
    const TypedName typed = typed_name_of(quoted.name, store.utf8);
    const SquadEntry named = squad_key_of_name(typed.cp437, typed.utf8);
    if (given.refused() == '\'' || given.refused() == '"') {
        out.print("Nur ein Name\n");
        return Outcome::refused;
    }
    if (refuse_unknown_option(given, "chronik", out) != Outcome::ok) return Outcome::refused;
    if (refuse_missing_word(given, chronik_options, out) != Outcome::ok) return Outcome::refused;
    Outcome outcome = Outcome::ok;
    std::optional<SquadDatabase> database =
        open_squad_database(store, given.word('d'), false, out, outcome);
    if (!database) return outcome;
    if (const Outcome readable = check_readable(*database, out); readable != Outcome::ok) {
        return readable;
    }
    return given.has('k') ? show_squad(given.word('c'), store, *database, out)
                          : show_player(quoted.given ? named : current, given.word('c'),
                                        given.has('a'), store, *database, out);
}

}  // namespace kef
