#include "squad/liste_forms.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>

#include "params/setze.h"
#include "squad/command_file.h"
#include "text/cp437.h"
#include "valuation/career.h"

namespace kef {
namespace {

// What write writes to an Output, in UTF-8, as the database keeps its texts.
template <class Write>
std::string written_text(Write&& write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    if (file == nullptr) return {};
    Output out(file);
    write(out);
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return cp437_to_utf8(text);
}

// "1 Spieler", "17 Spielern": the dative after "mit".
std::string players_dative(std::size_t count) {
    std::string text;
    append_format(text, "%zu %s", count, count == 1 ? "Spieler" : "Spielern");
    return text;
}

// A row's key in a snapshot: the CP437 name, or without a name the display behind a NUL, which
// no name holds (a line ends at a NUL).
std::string key_of(const std::string& name_cp437, const std::string& display) {
    return name_cp437.empty() ? std::string(1, '\0') + display : name_cp437;
}

std::string change_text(int64_t now, int64_t then) {
    const int64_t change = now - then;
    std::string text;
    append_format(text, change == 0 ? "%lld" : "%+lld", static_cast<long long>(change));
    return text;
}

std::string player_column(const std::string& name, const std::string& display,
                          std::size_t name_width) {
    if (name_width == 0) return display;
    return name + std::string(name_width - name.size() + 1, ' ') + display;
}

// The table fits an 80-column terminal where it can, as the table of `liste` does: the three
// values with their changes take 45 columns beside the player.
constexpr std::size_t table_columns = 80;
constexpr std::size_t value_columns_width = 3 * (1 + 7 + 1 + 6);

// A display in full, or its short form: positions, age and level, its first three words.
std::string shown_display(const std::string& display, bool full) {
    if (full) return display;
    std::size_t end = 0;
    for (int word = 0; word < 3; ++word) {
        end = display.find(' ', word == 0 ? 0 : end + 1);
        if (end == std::string::npos) return display;
    }
    return display.substr(0, end);
}

struct Totals {
    int64_t nl = 0, gh = 0, rv = 0;
};

void print_comparison(Output& out, const std::vector<SquadEntry>& rows, const Snapshot& then) {
    std::map<std::string, const SnapshotRow*> earlier;
    for (const SnapshotRow& row : then.rows)
        earlier.emplace(key_of(row.name_cp437, row.display), &row);

    std::vector<const SnapshotRow*> gone;
    std::map<std::string, bool> valued;
    for (const SquadEntry& row : rows)
        valued[key_of(row.name, row.display)] = true;
    for (const SnapshotRow& row : then.rows) {
        if (!valued.contains(key_of(row.name_cp437, row.display))) gone.push_back(&row);
    }

    // The full displays where the table fits 80 columns with them, else the short ones.
    bool full = true;
    std::size_t name_width = 0;
    int width = 0;
    std::string totals;
    append_format(totals, "Summe (%zu Spieler)", rows.size());
    for (const bool use_full : {true, false}) {
        full = use_full;
        std::size_t display_width = 0;
        name_width = 0;
        for (const SquadEntry& row : rows) {
            name_width = std::max(name_width, row.name.size());
            display_width = std::max(display_width, shown_display(row.display, full).size());
        }
        for (const SnapshotRow* row : gone) {
            name_width = std::max(name_width, row->name_cp437.size());
            display_width = std::max(display_width, shown_display(row->display, full).size());
        }
        width = static_cast<int>(std::max({(name_width > 0 ? name_width + 1 : 0) + display_width,
                                           std::size_t{7}, totals.size()}));
        if (static_cast<std::size_t>(width) + value_columns_width <= table_columns) break;
    }
    const auto player = [&](const std::string& name, const std::string& display) {
        return player_column(name, shown_display(display, full), name_width);
    };

    out.print("%-*s %7s %6s %7s %6s %7s %6s\n", width, "Spieler", "NL-Wert", "+/-", "GH-Wert",
              "+/-", "RV-Wert", "+/-");
    Totals now, before;
    for (const SquadEntry& row : rows) {
        now.nl += row.nl_value;
        now.gh += row.gh_value;
        now.rv += row.rv_value;
        const auto found = earlier.find(key_of(row.name, row.display));
        const SnapshotRow* was = found == earlier.end() ? nullptr : found->second;
        const auto change = [was](int64_t value, int32_t SnapshotRow::*field) {
            return was == nullptr ? std::string("neu") : change_text(value, was->*field);
        };
        out.print(
            "%-*s %7ld %6s %7ld %6s %7ld %6s\n", width, player(row.name, row.display).c_str(),
            static_cast<long>(row.nl_value), change(row.nl_value, &SnapshotRow::nl_value).c_str(),
            static_cast<long>(row.gh_value), change(row.gh_value, &SnapshotRow::gh_value).c_str(),
            static_cast<long>(row.rv_value), change(row.rv_value, &SnapshotRow::rv_value).c_str());
    }
    for (const SnapshotRow& row : then.rows) {
        before.nl += row.nl_value;
        before.gh += row.gh_value;
        before.rv += row.rv_value;
    }
    out.print("%-*s %7lld %6s %7lld %6s %7lld %6s\n", width, totals.c_str(),
              static_cast<long long>(now.nl), change_text(now.nl, before.nl).c_str(),
              static_cast<long long>(now.gh), change_text(now.gh, before.gh).c_str(),
              static_cast<long long>(now.rv), change_text(now.rv, before.rv).c_str());
    if (gone.empty()) return;
    out.print("Nicht mehr bewertet:\n");
    for (const SnapshotRow* row : gone) {
        out.print("%-*s %7ld %6s %7ld %6s %7ld\n", width,
                  player(row->name_cp437, row->display).c_str(), static_cast<long>(row->nl_value),
                  "", static_cast<long>(row->gh_value), "", static_cast<long>(row->rv_value));
    }
}

// The parameter text without the lines of Ab-Runde and In-Abschnitt: the round and the
// section move on from week to week under the same model.
std::string model_parameters(std::string_view text) {
    std::string model;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        const std::string_view line = text.substr(0, end);
        if (!line.starts_with("Ab-Runde ") && !line.starts_with("In-Abschnitt ")) model += line;
        text.remove_prefix(end);
    }
    return model;
}

// One line when the snapshot was taken under another model.
void print_model_change(Output& out, const SnapshotHeader& then, const SquadModel& model) {
    const bool parameters =
        model_parameters(then.parameters) != model_parameters(parameter_text(model.params));
    const bool table = then.trade_values != trade_value_text(model.table);
    const long long number = static_cast<long long>(then.number);
    if (parameters && table) {
        out.print(
            "Stand %lld galt mit anderen Parametern und einer anderen "
            "Handelswert-Tabelle.\n",
            number);
    } else if (parameters) {
        out.print("Stand %lld galt mit anderen Parametern.\n", number);
    } else if (table) {
        out.print("Stand %lld galt mit einer anderen Handelswert-Tabelle.\n", number);
    }
}

std::optional<int64_t> snapshot_number(std::string_view word) {
    int64_t number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return number;
}

}  // namespace

bool models_differ(const SnapshotHeader& a, const SnapshotHeader& b) {
    return model_parameters(a.parameters) != model_parameters(b.parameters) ||
           a.trade_values != b.trade_values;
}

std::string parameter_text(const Parameters& params) {
    return written_text([&params](Output& out) {
        list_parameters(params, out);
        list_row_parameters(params, out);
    });
}

std::string trade_value_text(const TradeValueTable& table) {
    return written_text([&table](Output& out) { show_trade_value_table(table, out); });
}

Snapshot snapshot_of(const SquadList& squad, const SquadModel& model, const std::string& time) {
    Snapshot snapshot;
    snapshot.header = {0,
                       time,
                       model.params.ab_runde,
                       model.params.in_abschnitt,
                       parameter_text(model.params),
                       trade_value_text(model.table)};
    snapshot.rows.reserve(squad.entries().size());
    for (const SquadEntry& entry : squad.entries()) {
        SnapshotRow row;
        row.name = entry.name_typed;
        row.name_cp437 = entry.name;
        row.display = entry.display;
        row.entry_line = entry_line(entry.player, entry.name_typed);
        row.wert_line = wert_line(entry.wert_words);
        row.nl_value = entry.nl_value;
        row.gh_value = entry.gh_value;
        row.rv_value = entry.rv_value;
        if (entry.trained_age > never_trained) row.trained_age = entry.trained_age;
        if (entry.sale_age < no_sale) row.sale_age = entry.sale_age;
        row.course = course_text(entry);
        snapshot.rows.push_back(std::move(row));
    }
    return snapshot;
}

Outcome save_squad(const SquadList& squad, const SquadModel& model, const SquadStoreTarget& target,
                   const LineText& file_word, Output& out) {
    if (squad.entries().empty()) {
        out.print("Liste ist leer.\n");
        return Outcome::refused;
    }
    Outcome outcome = Outcome::ok;
    std::optional<SquadDatabase> database =
        open_squad_database(target, file_word, true, out, outcome);
    if (!database) return outcome;
    std::string time = target.setup.clock();
    if (time.empty()) {
        out.print(
            "%s: Die Uhr des Systems zeigt kein Jahr von 1 bis 9999; kein Stand gespeichert.\n",
            database->name.shown.c_str());
        return finish_save(target, *database, Outcome::failed, out);
    }
    Snapshot snapshot = snapshot_of(squad, model, time);
    SchemaState state = SchemaState::empty;
    const StoreStatus status = save_snapshot(database->db, snapshot, state);
    const std::string& shown = database->name.shown;
    outcome = status != StoreStatus::ok ? report_store_status(status, shown, true, out)
                                        : report_schema_state(state, shown, out);
    outcome = finish_save(target, *database, outcome, out);
    if (outcome == Outcome::ok) {
        out.print("%s: Stand %lld mit %s gespeichert.\n", shown.c_str(),
                  static_cast<long long>(snapshot.header.number),
                  players_dative(snapshot.rows.size()).c_str());
    }
    return outcome;
}

Outcome compare_squad(const SquadList& squad, SquadOrder order, const SquadModel& model,
                      const SquadStoreTarget& target, const LineText& file_word,
                      std::string_view snapshot_word, Output& out) {
    Outcome outcome = Outcome::ok;
    std::optional<SquadDatabase> database =
        open_squad_database(target, file_word, false, out, outcome);
    if (!database) return outcome;
    if (const Outcome readable = check_readable(*database, out); readable != Outcome::ok) {
        return readable;
    }
    const std::string& shown = database->name.shown;
    std::optional<int64_t> number;
    if (snapshot_word.empty()) {
        if (const StoreStatus status = last_snapshot_number(database->db, number);
            status != StoreStatus::ok) {
            return report_store_status(status, shown, false, out);
        }
    } else {
        number = snapshot_number(snapshot_word);
    }
    std::optional<Snapshot> then;
    if (number) {
        if (const StoreStatus status = read_snapshot(database->db, *number, then);
            status != StoreStatus::ok) {
            return report_store_status(status, shown, false, out);
        }
    }
    if (!then) {
        if (snapshot_word.empty()) return report(no_snapshot_yet(shown), out);
        return report(Status::refused(shown, "kein Stand " + std::string(snapshot_word) + "."),
                      out);
    }
    out.print("%s: Vergleich mit Stand %lld vom %s\n", shown.c_str(),
              static_cast<long long>(then->header.number), then->header.time.c_str());
    print_comparison(out, sorted_squad(squad, order), *then);
    print_model_change(out, then->header, model);
    return Outcome::ok;
}

Outcome write_squad_command_file(const SquadList& squad, const SquadStoreTarget& target,
                                 const LineText& file_word, Output& out) {
    const CsvTarget& files = target.files;
    const FileName completed = complete_file_name(file_name_of(file_word), files.reference, ".kef");
    const std::string& shown = completed.shown;
    const Status status = files.in_use(completed.host)
                              ? Status::cannot_open(shown)
                              : replace_file(files.files, completed,
                                             squad_command_file(squad.entries(), target.utf8));
    if (!status.ok()) return report(status, out);
    out.print("%s: %zu Spieler geschrieben.\n", shown.c_str(), squad.entries().size());
    return Outcome::ok;
}

}  // namespace kef
