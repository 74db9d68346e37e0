/*
 * Carries out the forms of `liste` that save the squad as a numbered snapshot in a database,
 * compare the list with one, split the changes since it, load it or remove it, and the form that
 * writes the squad as a command file. Saving turns the list and the model into a Snapshot in
 * memory before the database takes it over. Comparing, splitting and loading share with_snapshot,
 * which finds and reads the snapshot and calls them back only when it has one. Rows of the list
 * and of a snapshot are matched by the key that key_of builds, not by their position. Loading
 * enters each player again from his stored lines and values him anew, so the stored values serve
 * for comparing only.
 */
#include "squad/liste_forms.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

#include "params/setze.h"
#include "player/display.h"
#include "player/entry.h"
#include "squad/change_split.h"
#include "squad/command_file.h"
#include "squad/revalue.h"
#include "text/cp437.h"
#include "text/table_layout.h"
#include "valuation/career.h"

namespace kef {
namespace {

// What write writes to an Output, in UTF-8, as the database keeps its texts.
std::string written_text(const std::function<void(Output&)>& write) {
    return cp437_to_utf8(written_by(write));
}

// "1 Spieler", "17 Spielern": the dative after "mit".
std::string players_dative(std::size_t count) {
    std::string text;
    append_format(text, "%zu %s", count, count == 1 ? "Spieler" : "Spielern");
    return text;
}

// A row's key in a snapshot: the name as typed, or without a name the display behind a NUL,
// which no name holds (a line ends at a NUL).
std::string key_of(const std::string& name_typed, const std::string& display) {
    // Without the NUL, a nameless player whose display equals another player's typed name would
    // share that player's key. The one-character string has to be built by count, because a "\0"
    // literal would read as empty.
    return name_typed.empty() ? std::string(1, '\0') + display : name_typed;
}

// Gives the change with its sign: 1200 after 1000 is "+200" and 900 after 1000 is "-100". An
// unchanged value takes the plain format, since the signed one would print "+0".
std::string change_text(int64_t now, int64_t then) {
    const int64_t change = now - then;
    std::string text;
    append_format(text, change == 0 ? "%lld" : "%+lld", static_cast<long long>(change));
    return text;
}

// Sums over many rows. The rows of a snapshot hold 32-bit values, so the sums are kept in 64 bits.
struct Totals {
    int64_t nl = 0, gh = 0, rv = 0;
};

// The columns after the player in a line of the comparison: each value with its change.
std::string value_changes(int64_t nl, const std::string& nl_change, int64_t gh,
                          const std::string& gh_change, int64_t rv, const std::string& rv_change) {
    // Three pairs of a 7-wide value and a 6-wide change, each with a blank before it, make 45
    // characters. The heading in print_comparison and its least rest_width use the same widths and
    // must change together with this format. Longer numbers widen the line and are not cut. The
    // changes come as text so that "neu" can stand in their column.
    std::string text;
    append_format(text, " %7lld %6s %7lld %6s %7lld %6s", static_cast<long long>(nl),
                  nl_change.c_str(), static_cast<long long>(gh), gh_change.c_str(),
                  static_cast<long long>(rv), rv_change.c_str());
    return text;
}

// Builds the cells and line ends of the whole table before it prints anything, because the width
// of the player column depends on all of them. The current rows come first in both vectors and the
// rows found only in the snapshot follow, so an index from rows.size() on means a player who is
// gone.
void print_comparison(Output& out, const std::vector<SquadEntry>& rows, const Snapshot& then) {
    // The map points into then.rows, which must stay unchanged while it is used. If two rows had
    // the same key, emplace would keep the first.
    std::map<std::string, const SnapshotRow*> earlier;
    for (const SnapshotRow& row : then.rows)
        earlier.emplace(key_of(row.name, row.display), &row);

    // Rows of the snapshot whose key the list no longer has, in the snapshot's order. The map
    // valued serves as a set: its keys are looked up and its bool is never read.
    std::vector<const SnapshotRow*> gone;
    std::map<std::string, bool> valued;
    for (const SquadEntry& row : rows)
        valued[key_of(std::string(row.name_typed()), row.display())] = true;
    for (const SnapshotRow& row : then.rows) {
        if (!valued.contains(key_of(row.name, row.display))) gone.push_back(&row);
    }

    // Each line's player cell and the rest of it, measured as it will be printed.
    std::vector<PlayerCell> cells;
    std::vector<std::string> rests;
    Totals now, before;
    for (const SquadEntry& row : rows) {
        now.nl += row.nl_value;
        now.gh += row.gh_value;
        now.rv += row.rv_value;
        const auto found = earlier.find(key_of(std::string(row.name_typed()), row.display()));
        const SnapshotRow* was = found == earlier.end() ? nullptr : found->second;
        // The member pointer picks which of the three stored values to compare. A row without a
        // counterpart in the snapshot gets "neu" in each change column instead of a difference
        // from zero.
        const auto change = [was](int64_t value, int32_t SnapshotRow::*field) {
            return was == nullptr ? std::string("neu") : change_text(value, was->*field);
        };
        cells.push_back(player_cell(row));
        rests.push_back(value_changes(row.nl_value, change(row.nl_value, &SnapshotRow::nl_value),
                                      row.gh_value, change(row.gh_value, &SnapshotRow::gh_value),
                                      row.rv_value, change(row.rv_value, &SnapshotRow::rv_value)) +
                        row_mark(row));
    }
    // The earlier sum takes in every row of the snapshot, also those that are gone, while the
    // present sum takes in newcomers. With A at 450 and C at 200 then, and A at 500 and B at 300
    // now, the total reads 800 with "+150", although A's own line shows "+50".
    for (const SnapshotRow& row : then.rows) {
        before.nl += row.nl_value;
        before.gh += row.gh_value;
        before.rv += row.rv_value;
    }
    std::string totals;
    append_format(totals, "Summe (%zu Spieler)", rows.size());
    const std::string totals_rest =
        value_changes(now.nl, change_text(now.nl, before.nl), now.gh,
                      change_text(now.gh, before.gh), now.rv, change_text(now.rv, before.rv));
    for (const SnapshotRow* row : gone) {
        cells.push_back({row->name_cp437, row->display, compact_display(row->display)});
        std::string rest;
        // A player who is gone has values but no change, so blanks of the same width keep his
        // numbers under their headings. The last change column is simply left off.
        append_format(rest, " %7ld %6s %7ld %6s %7ld", static_cast<long>(row->nl_value), "",
                      static_cast<long>(row->gh_value), "", static_cast<long>(row->rv_value));
        rests.push_back(rest);
    }
    // The line end is at least as wide as the heading's 45 characters, and wider if the totals or
    // a row with its mark need more.
    std::size_t rest_width = std::max(totals_rest.size(), std::size_t{3 * (1 + 7 + 1 + 6)});
    for (const std::string& rest : rests)
        rest_width = std::max(rest_width, rest.size());
    // The player column must also hold the heading "Spieler", which has 7 letters, and the label
    // of the totals line: "Summe (17 Spieler)" needs 18. Otherwise the numbers of those lines
    // would not stand under the others.
    const PlayerColumn column(cells, std::max(std::size_t{7}, totals.size()), rest_width);
    const int width = static_cast<int>(column.width());
    // Prints line i from cells and rests, which must therefore have been filled in step. A name
    // that does not fit beside the display gets a line of its own above it.
    const auto print_row = [&](std::size_t i) {
        if (!column.name_beside(cells[i])) out.print("%s\n", cells[i].name.c_str());
        out.print("%-*s%s\n", width, column.text(cells[i], i).c_str(), rests[i].c_str());
    };

    out.print("%-*s %7s %6s %7s %6s %7s %6s\n", width, "Spieler", "NL-Wert", "+/-", "GH-Wert",
              "+/-", "RV-Wert", "+/-");
    for (std::size_t i = 0; i < rows.size(); ++i)
        print_row(i);
    out.print("%-*s%s\n", width, totals.c_str(), totals_rest.c_str());
    if (!gone.empty()) {
        out.print("Nicht mehr bewertet:\n");
        for (std::size_t i = rows.size(); i < cells.size(); ++i)
            print_row(i);
    }
    print_marked_rows(out, rows);
}

// One line when the snapshot was taken under another model.
void print_model_change(Output& out, const SnapshotHeader& then, const SquadModel& model) {
    // Both sides pass through model_parameters, so a snapshot of another week under the same
    // parameters gives no message. Both texts are UTF-8 from the same listing, which is what makes
    // comparing them as text meaningful.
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

// Takes a word only if the whole of it is a number that fits: "12" gives 12, while "12a", an empty
// word and a number beyond 64 bits give nothing. from_chars accepts no leading blank or "+", but
// it does accept "-".
std::optional<int64_t> snapshot_number(std::string_view word) {
    int64_t number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return number;
}

}  // namespace

// Drops the lines that tell the week and keeps the others unchanged, so that two texts can be
// compared for the model alone. The prefixes must match the wording that the parameter listing
// writes.
std::string model_parameters(std::string_view text) {
    std::string model;
    while (!text.empty()) {
        // The end lies just behind the newline. For a last line without one, find gives npos, and
        // the minimum with size() - 1 makes the end the whole rest. The loop condition keeps
        // size() - 1 from wrapping at an empty text, and an end of at least 1 makes each pass
        // shorten the text.
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        const std::string_view line = text.substr(0, end);
        if (!line.starts_with("Ab-Runde ") && !line.starts_with("In-Abschnitt ")) model += line;
        text.remove_prefix(end);
    }
    return model;
}

// Compares the stored texts and leaves out the week and the season, so snapshots of different
// weeks can count as the same model.
bool models_differ(const SnapshotHeader& a, const SnapshotHeader& b) {
    return model_parameters(a.parameters) != model_parameters(b.parameters) ||
           a.trade_values != b.trade_values;
}

// Joins both parameter listings in one text that is stored and later compared character by
// character. A change in the wording of either listing therefore makes earlier snapshots look as
// if taken under other parameters.
std::string parameter_text(const Parameters& params) {
    return written_text([&params](Output& out) {
        list_parameters(params, out);
        list_row_parameters(params, out);
    });
}

// The printed table stands for the table itself when models are compared, so its layout matters as
// the wording does in parameter_text.
std::string trade_value_text(const TradeValueTable& table) {
    return written_text([&table](Output& out) { show_trade_value_table(table, out); });
}

// Copies what a later run needs: the values for comparing, and the entry and `wert` lines from
// which entry_of builds the player again. It touches no file.
Snapshot snapshot_of(const SquadList& squad, const SquadModel& model, const std::string& time) {
    Snapshot snapshot;
    // The values go by position and must follow the order of the header's fields. The number is 0
    // for now; save_squad reads it only after save_snapshot has had the snapshot.
    snapshot.header = {0,
                       time,
                       model.params.ab_runde,
                       model.params.in_abschnitt,
                       parameter_text(model.params),
                       trade_value_text(model.table),
                       model.season};
    snapshot.rows.reserve(squad.entries().size());
    for (const SquadEntry& entry : squad.entries()) {
        SnapshotRow row;
        // The typed name goes into the key by which rows are matched; the CP437 name beside it is
        // the one that the tables print.
        row.name = entry.name_typed();
        row.name_cp437 = entry.name();
        row.display = entry.display();
        row.entry_line = entry_line(entry.player(), entry.name_typed());
        row.wert_line = wert_line(entry.wert_words());
        row.nl_value = entry.nl_value;
        row.gh_value = entry.gh_value;
        row.rv_value = entry.rv_value;
        // never_trained and no_sale are bounds that mean "no such age". They are not copied, and
        // the field then stays as a fresh SnapshotRow has it.
        if (entry.trained_age > never_trained) row.trained_age = entry.trained_age;
        if (entry.sale_age < no_sale) row.sale_age = entry.sale_age;
        row.course = course_text(entry);
        row.passed_over = entry.passed_over;
        snapshot.rows.push_back(std::move(row));
    }
    return snapshot;
}

// The form without the choice to save marked rows: a list with such rows is refused.
Outcome save_squad(const SquadList& squad, const SquadModel& model, const SquadStoreTarget& target,
                   const LineText& file_word, Output& out) {
    return save_squad(squad, model, target, file_word, false, out);
}

// Refuses an empty list or marked rows before the database is opened, so these refusals leave it
// untouched. Once it is open, every way out passes through finish_save, and success is announced
// only after that.
Outcome save_squad(const SquadList& squad, const SquadModel& model, const SquadStoreTarget& target,
                   const LineText& file_word, bool save_marked, Output& out) {
    if (squad.entries().empty()) {
        out.print("Liste ist leer.\n");
        return Outcome::refused;
    }
    // Marked rows are those with details that were passed over. Their names are listed so that the
    // user can mend them, or save all the same with -f, which arrives here as save_marked.
    if (const std::vector<std::string> marked = marked_names(squad.entries());
        !marked.empty() && !save_marked) {
        std::vector<std::string> pieces = {database_file_name(target, file_word).shown + ": " +
                                           std::to_string(marked.size()) + " Spieler mit " +
                                           "übergangenen Angaben"_cp};
        append_names(pieces, marked, "(", ");");
        pieces.emplace_back("nichts gespeichert.");
        out.write(wrapped_pieces(pieces, 2));
        out.write("\n");
        return Outcome::refused;
    }
    Outcome outcome = Outcome::ok;
    std::optional<SquadDatabase> database =
        open_squad_database(target, file_word, true, out, outcome);
    if (!database) return outcome;
    // An empty time means that the clock gives no usable year, and a snapshot is not stored
    // without its time. The database is already open, so finish_save is called here too, with the
    // failure as the outcome.
    std::string time = target.setup.clock();
    if (time.empty()) {
        out.print(
            "%s: Die Uhr des Systems zeigt kein Jahr von 1 bis 9999; kein Stand gespeichert.\n",
            database->name.shown.c_str());
        return finish_save(target, *database, Outcome::failed, out);
    }
    Snapshot snapshot = snapshot_of(squad, model, time);
    SchemaState state = SchemaState::empty;
    bool replaced = false;
    const StoreStatus status = save_snapshot(database->db, snapshot, state, replaced);
    const std::string& shown = database->name.shown;
    // The schema state counts only when the store call itself succeeded, so a failure is reported
    // once and by its first cause.
    outcome = status != StoreStatus::ok ? report_store_status(status, shown, true, out)
                                        : report_schema_state(state, shown, out);
    // finish_save can still turn a success into a failure, which is why the messages below wait
    // for its outcome.
    outcome = finish_save(target, *database, outcome, out);
    if (outcome != Outcome::ok) return outcome;
    if (replaced) {
        out.print("%s: Stand %lld (Saison %d, Ab-Runde %d) mit %s ersetzt.\n", shown.c_str(),
                  static_cast<long long>(snapshot.header.number), model.season,
                  model.params.ab_runde, players_dative(snapshot.rows.size()).c_str());
    } else {
        out.print("%s: Stand %lld mit %s gespeichert.\n", shown.c_str(),
                  static_cast<long long>(snapshot.header.number),
                  players_dative(snapshot.rows.size()).c_str());
    }
    return outcome;
}

namespace {

// Reads the snapshot that the words name (the last one, or the one of snapshot_word, from the
// database of file_word) and hands it and the database's shown name to use; a database or a
// snapshot that cannot be read is reported instead. Without a database or a snapshot there is
// nothing to use: a note says what was not done ("nichts verglichen"), and the week's first run
// goes on.
Outcome with_snapshot(const SquadStoreTarget& target, const LineText& file_word,
                      std::string_view snapshot_word, const char* not_done, Output& out,
                      const std::function<void(const std::string&, const Snapshot&)>& use) {
    // Serves three cases: no database file, a database with an empty schema, and no last snapshot
    // when no number was asked for. The first two give this note and ok even if a number was
    // named, unlike remove_stand, which refuses when the file is missing.
    const auto nothing_to_compare = [&out, not_done](const std::string& shown) {
        out.print("%s: noch kein Stand gespeichert; nichts %s.\n", shown.c_str(), not_done);
        return Outcome::ok;
    };
    if (const FileName name = database_file_name(target, file_word);
        database_is_missing(target, name)) {
        return nothing_to_compare(name.shown);
    }
    Outcome outcome = Outcome::ok;
    std::optional<SquadDatabase> database =
        open_squad_database(target, file_word, false, out, outcome);
    if (!database) return outcome;
    const std::string& shown = database->name.shown;
    // Only a schema read successfully as empty counts as nothing stored. If reading the state
    // fails, control goes on to check_readable, which decides what to report.
    if (SchemaState state = SchemaState::foreign;
        schema_state(database->db, state) == StoreStatus::ok && state == SchemaState::empty) {
        return nothing_to_compare(shown);
    }
    if (const Outcome readable = check_readable(*database, out); readable != Outcome::ok) {
        return readable;
    }
    // The number stays unset if the database has no last snapshot or the word is no number. Both
    // cases skip the read and meet again at the test of then below.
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
    // Without a word there is simply nothing stored yet, which is ok; a number that was asked for
    // and not found is refused.
    if (!then) {
        if (snapshot_word.empty()) return nothing_to_compare(shown);
        return report(Status::refused(shown, "kein Stand " + std::string(snapshot_word) + "."),
                      out);
    }
    // The snapshot and the shown name live only until this function returns, so the callback must
    // finish with them and keep no reference.
    use(shown, *then);
    return Outcome::ok;
}

// A player line of the split: his name and display, within 80 columns.
void print_split_player(Output& out, const PlayerColumn& column, const PlayerCell& cell,
                        std::size_t row, const char* after) {
    if (!column.name_beside(cell)) out.print("%s\n", cell.name.c_str());
    const std::string text = column.text(cell, row);
    out.print("%s%s\n", text.c_str(), after);
}

// Splits the change of each player who is in both the list and the snapshot, and sums just these.
// Here the totals leave out newcomers and players who are gone, unlike those of print_comparison.
void print_split(Output& out, const std::vector<SquadEntry>& rows, const Snapshot& then,
                 const SplitModel& now) {
    // A header may lack its season, so the season of the earlier model is worked out separately by
    // season_before, which is given the present model as well.
    const SplitModel model_then = model_of(then.header, season_before(then.header, now), now);
    std::map<std::string, const SnapshotRow*> earlier;
    for (const SnapshotRow& row : then.rows)
        earlier.emplace(key_of(row.name, row.display), &row);
    std::map<std::string, bool> valued;
    // cells holds the current rows and then those that are gone. splits runs parallel to the
    // current rows, with an empty place for a newcomer, and known holds only the filled ones for
    // the sums.
    std::vector<PlayerCell> cells;
    std::vector<std::optional<ValueSplit>> splits;
    std::vector<ValueSplit> known;
    std::size_t differing = 0;
    for (const SquadEntry& row : rows) {
        const std::string key = key_of(std::string(row.name_typed()), row.display());
        valued[key] = true;
        cells.push_back(player_cell(row));
        const auto found = earlier.find(key);
        if (found == earlier.end()) {
            splits.emplace_back();
            continue;
        }
        const SnapshotRow& was = *found->second;
        const ValueSplit split = split_change(valued_player_of(was), model_then,
                                              {row.player(), std::string(row.wert_words())}, now);
        // The split values both ends anew. If its start differs from the stored values or its end
        // from the list's, the row is counted for the note at the end, and the lines still show
        // the newly computed figures.
        if (split.then != ValueTriple{was.nl_value, was.gh_value, was.rv_value} ||
            split.now != ValueTriple{row.nl_value, row.gh_value, row.rv_value}) {
            ++differing;
        }
        splits.push_back(split);
        known.push_back(split);
    }
    std::vector<const SnapshotRow*> gone;
    for (const SnapshotRow& row : then.rows) {
        if (!valued.contains(key_of(row.name, row.display))) {
            gone.push_back(&row);
            cells.push_back({row.name_cp437, row.display, compact_display(row.display)});
        }
    }
    ValueSplit total;
    for (const ValueSplit& split : known) {
        for (std::size_t v = 0; v < 3; ++v) {
            total.then[v] += split.then[v];
            total.aged[v] += split.aged[v];
            total.entered[v] += split.entered[v];
            total.now[v] += split.now[v];
        }
    }
    // The total is measured along with the rows because it can have more digits: two values of 600
    // make 1200.
    std::vector<ValueSplit> all = known;
    all.push_back(total);
    const std::size_t width = split_number_width(all);
    // No totals label or line end shares the player's line here, since the numbers stand in lines
    // of their own below it; hence the two zeros.
    const PlayerColumn column(cells, 0, 0);

    print_split_title(out, width);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        print_split_player(out, column, cells[i], i, splits[i] ? "" : "  neu");
        if (splits[i]) print_split_lines(out, *splits[i], width);
    }
    // Counts the players whose change was split, not all rows: with 17 in the list and 2 of them
    // new, it says 15.
    out.print("Summe (%zu Spieler)\n", known.size());
    print_split_lines(out, total, width);
    if (!gone.empty()) {
        out.print("Nicht mehr bewertet:\n");
        for (std::size_t i = rows.size(); i < cells.size(); ++i)
            print_split_player(out, column, cells[i], i, "");
    }
    if (differing > 0) {
        out.print("Neu berechnet: bei %s weichen die Werte von Stand oder Liste ab.\n",
                  players_dative(differing).c_str());
    }
}

}  // namespace

// The table is printed from within with_snapshot, so a missing or unreadable snapshot prints no
// title. The list is sorted only here, and the order changes the sequence of the lines, not the
// matching.
Outcome compare_squad(const SquadList& squad, SquadOrder order, const SquadModel& model,
                      const SquadStoreTarget& target, const LineText& file_word,
                      std::string_view snapshot_word, Output& out) {
    return with_snapshot(target, file_word, snapshot_word, "verglichen", out,
                         [&](const std::string& shown, const Snapshot& then) {
                             out.print("%s: Vergleich mit Stand %lld vom %s\n", shown.c_str(),
                                       static_cast<long long>(then.header.number),
                                       then.header.time.c_str());
                             // The title reaches its file while the rows are compared.
                             out.flush_now();
                             print_comparison(out, sorted_squad(squad, order), then);
                             print_model_change(out, then.header, model);
                         });
}

// Takes the same path as compare_squad, but hands the present parameters, table and season to
// print_split, which needs them to value the players again.
Outcome split_squad_changes(const SquadList& squad, SquadOrder order, const SquadModel& model,
                            const SquadStoreTarget& target, const LineText& file_word,
                            std::string_view snapshot_word, Output& out) {
    return with_snapshot(target, file_word, snapshot_word, "verglichen", out,
                         [&](const std::string& shown, const Snapshot& then) {
                             out.print("%s: Änderungen seit Stand %lld vom %s\n"_cp, shown.c_str(),
                                       static_cast<long long>(then.header.number),
                                       then.header.time.c_str());
                             // The title reaches its file while four valuations a row split
                             // the changes.
                             out.flush_now();
                             print_split(out, sorted_squad(squad, order), then,
                                         {model.params, model.table, model.season});
                         });
}

Outcome write_squad_command_file(const SquadList& squad, const SquadStoreTarget& target,
                                 const LineText& file_word, Output& out) {
    const CsvTarget& files = target.files;
    const FileName completed = complete_file_name(file_name_of(file_word), files.reference, ".kef");
    const std::string& shown = completed.shown;
    // A file that is in use is reported as one that cannot be opened. The text of the command file
    // is built only in the other case, just before it replaces the file.
    const Status status = files.in_use(completed.host)
                              ? Status::cannot_open(shown)
                              : replace_file(files.files, completed,
                                             squad_command_file(squad.entries(), target.utf8));
    if (!status.ok()) return report(status, out);
    out.print("%s: %zu Spieler geschrieben.\n", shown.c_str(), squad.entries().size());
    return Outcome::ok;
}

// Works on the default database only, as the empty LineText names no file. The word is kept as
// typed for the messages.
Outcome remove_stand(const SquadStoreTarget& target, const LineText& number_word, Output& out) {
    const std::string word(number_word.text());
    if (const FileName name = database_file_name(target, LineText());
        database_is_missing(target, name)) {
        return report(Status::refused(name.shown, "kein Stand " + word + "."), out);
    }
    Outcome outcome = Outcome::ok;
    std::optional<SquadDatabase> database =
        open_squad_database(target, LineText(), true, out, outcome);
    if (!database) return outcome;
    const std::string& shown = database->name.shown;
    const std::optional<int64_t> number = snapshot_number(word);
    SchemaState state = SchemaState::empty;
    bool found = false;
    StoreStatus status = StoreStatus::ok;
    // A word that is no number removes nothing and leaves found false.
    if (number) status = remove_snapshot(database->db, *number, state, found);
    outcome = status != StoreStatus::ok ? report_store_status(status, shown, true, out)
                                        : report_schema_state(state, shown, out);
    // The missing snapshot is reported only if nothing else went wrong, so that one failure does
    // not give two messages. The refusal then goes through finish_save like any other outcome.
    if (outcome == Outcome::ok && !found) {
        outcome = report(Status::refused(shown, "kein Stand " + word + "."), out);
    }
    outcome = finish_save(target, *database, outcome, out);
    if (outcome == Outcome::ok) out.print("%s: Stand %s entfernt.\n", shown.c_str(), word.c_str());
    return outcome;
}

namespace {

// A text of the database (UTF-8) in CP437; a text that is no UTF-8 as it stands.
std::string cp437_of(const std::string& utf8) {
    std::string text;
    return utf8_to_cp437(utf8, text) ? text : utf8;
}

// The row of a snapshot as the squad list had it: the player entered from his line (a line
// that the entry does not take whole marks the row), his name as typed, his words.
SquadEntry entry_of(const SnapshotRow& row) {
    // The entry gets the line in CP437 and without one leading colon. The counters and notes below
    // are local, so entering a stored player does not disturb those of the run.
    std::string line = cp437_of(row.entry_line);
    if (line.starts_with(':')) line.erase(0, 1);
    PlayerRecord player;
    AutoNameCounters names;
    Notes notes;
    notes.count_always();
    enter_player(player, names, 1, line, notes);
    // Set after enter_player, so the stored name replaces whatever name the entry gave the player.
    player.name.set(row.name_cp437);
    std::string_view wert = row.wert_line;
    // Only the words behind the command are parsed: "wert -N" leaves " -N". Notes from this
    // parsing go to none and do not mark the row.
    if (wert.starts_with("wert")) wert.remove_prefix(4);
    Notes none;
    // The empty result is a placeholder, as load_snapshot values the entry afterwards. The stored
    // values, ages and course are not read here.
    SquadEntry entry = squad_entry_of(player, WertResult{});
    entry.set_name_typed(row.name);
    entry.set_wert_words(wert_words(parse_wert_options(wert, none)));
    // A mark from the time of saving is kept, and a line that is not taken whole now adds one.
    entry.passed_over = row.passed_over || notes.passed_over();
    return entry;
}

// Clamps before it narrows. With bounds 1 and 3, a stored 70000 becomes 3; narrowed to 16 bits
// first, it would turn into 4464.
int16_t within(int64_t value, int16_t low, int16_t high) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, low, high));
}

}  // namespace

namespace {

// Makes the squad of the snapshot last the list, each row valued again under the parameters of
// now at the snapshot's week.
void load_snapshot(SquadWork& work, const std::string& shown, const Snapshot& last, Output& out) {
    // The week of the snapshot, within the bounds of the parameters (a file may be edited).
    const SnapshotHeader& header = last.header;
    // The week must be set before the loop, because each row is valued under work.params. The
    // other parameters remain those of the run, and a snapshot without a season leaves the present
    // one in place.
    work.params.ab_runde = within(header.round, 1, max_rounds);
    work.params.in_abschnitt = within(header.section, 1, 3);
    if (header.season) work.season = within(*header.season, 1, INT16_MAX);
    // The new list is built apart and moved into work only when all rows are valued. The message
    // then counts work.squad, since the local list has been moved from.
    SquadList squad;
    for (const SnapshotRow& row : last.rows) {
        const SquadEntry entry = entry_of(row);
        put_in_squad(
            squad, revalued_entry(work.valuations, entry, entry.player(), work.params, work.table));
    }
    work.squad = std::move(squad);
    out.print("%s: Stand %lld mit %s geladen (Saison %d, Ab-Runde %d).\n", shown.c_str(),
              static_cast<long long>(header.number),
              players_dative(work.squad.entries().size()).c_str(), work.season,
              work.params.ab_runde);
}

}  // namespace

// The empty snapshot word makes with_snapshot take the last snapshot. work is changed only inside
// the callback, so every earlier return leaves list, week and season as they were.
Outcome load_squad(SquadWork& work, const SquadStoreTarget& target, const LineText& file_word,
                   Output& out) {
    // Without a database or a Stand there is nothing to bring back, as liste -v has nothing to
    // compare with: the list stays as it is and the week's first run goes on.
    return with_snapshot(target, file_word, "", "geladen", out,
                         [&](const std::string& shown, const Snapshot& last) {
                             load_snapshot(work, shown, last, out);
                         });
}

}  // namespace kef
