#include "shell/commands.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "params/setze.h"
#include "player/entry.h"
#include "shell/redirect.h"
#include "shell/session.h"
#include "shell/version.h"
#include "squad/chronik.h"
#include "squad/command_file.h"
#include "squad/liste.h"
#include "table/trade_table.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "valuation/plan_report.h"
#include "valuation/wert.h"

namespace kef {
namespace {

// The handlers: each hands its command exactly the state it touches. `ein`, `aus` and `durch`
// switch the Session's streams and take it whole.

void run_setze(Session& session, std::string_view rest) {
    setze_command(session.params, session.output, rest);
}

// The valuation hands back what it valued, and the dispatch stores that as "Aktuell" and puts
// it in the squad list.
void run_wert(Session& session, std::string_view rest) {
    const WertResult result =
        wert_command(session.player, session.params, session.table, session.output, rest);
    set_current_result(session.memory, result.nl_value, result.gh_value, result.summary);
    SquadEntry entry = squad_entry_of(session.player, result);
    entry.wert_words = wert_words(parse_wert_options(rest));
    entry.name_typed = typed_spelling(session.typed_name, entry.name);
    put_in_squad(session.squad, entry);
}

void run_hilfe(Session& session, std::string_view) {
    print_help(session.output);
}

// The entry, and the new name as it was typed, for the squad's files.
void run_spieler(Session& session, std::string_view rest) {
    enter_player(session.player, session.auto_names, session.params.ab_runde, rest);
    const std::string_view typed = typed_name_in(rest, session.player.name.view());
    if (!typed.empty()) {
        const std::string host = session.host_spelling_of(typed);
        session.typed_name = {std::string(typed),
                              session.charset == Charset::utf8 ? host : cp437_to_utf8(host)};
    }
}

void run_memory(Session& session, std::string_view rest) {
    memory_command(session.memory, session.output, rest);
}

void run_kauf(Session& session, std::string_view rest) {
    kauf_command(session.memory, session.output, rest);
}

// Where `liste -c` and `plan -c` write: the file name is completed against the output name, as
// `aus` does, reaches the host as typed, and never names a file that kef holds open.
CsvTarget csv_target(Session& session) {
    return {session.files, session.output_name(),
            [&session](const std::string& name) { return is_open_file(session, name); },
            [&session](std::string_view word) { return session.host_spelling_of(word); }};
}

// Where the squad's database and command file go: beside the CSV files, in the Session's
// medium, dated by its clock.
SquadStoreTarget store_target(Session& session, const CsvTarget& files) {
    return {files, session.database_medium, session.clock, session.charset == Charset::utf8};
}

// `liste` with the current player, the squad list and the model it was valued under.
void run_liste(Session& session, std::string_view rest) {
    const CsvTarget target = csv_target(session);
    liste_command(session.squad, session.player, {session.params, session.table},
                  store_target(session, target), session.output, rest);
}

// `chronik` with the current player.
void run_chronik(Session& session, std::string_view rest) {
    const CsvTarget target = csv_target(session);
    chronik_command(session.player, store_target(session, target), session.output, rest);
}

// `plan` with the current player, the parameters and the table.
void run_plan(Session& session, std::string_view rest) {
    const CsvTarget target = csv_target(session);
    plan_command(session.player, session.params, session.table, target, session.output, rest);
}

void run_ghw(Session& session, std::string_view rest) {
    ghw_command(session.table, session.files, session.output, session.input_name(),
                session.file_name_word(rest));
}

void run_echo(Session& session, std::string_view rest) {
    echo_command(session.output, rest);
}

// At the prompt nobody asks whether `ein` or `durch` opened its file.
void run_ein(Session& session, std::string_view rest) {
    ein_command(session, rest);
}

void run_durch(Session& session, std::string_view rest) {
    durch_command(session, rest);
}

void run_version(Session& session, std::string_view) {
    print_version(session.output);
}

// A comment line does nothing.
void run_comment(Session&, std::string_view) {}

// One row per command, sorted by name in byte order: the lookup's binary search depends on it.
// A row without a description is listed in the overview beside the row of its handler, or not
// at all (`version`).
// clang-format off
constexpr CommandEntry rows[] = {
    {"#",       1, "Kommentarzeile",                    run_comment},
    {":",       1, "",                                  run_spieler},
    {"=",       1, "",                                  run_setze},
    {"?",       1, "",                                  run_hilfe},
    {"aus",     1, "Ausgabe umleiten",                  aus_command},
    {"chronik", 1, "Werte aus der Kader-Datenbank",     run_chronik},
    {"durch",   1, "Ein- und Ausgabe umleiten",         run_durch},
    {"echo",    2, "Text ausgeben",                     run_echo},
    {"ein",     2, "Eingabe umleiten",                  run_ein},
    {"ende",    2, "Programmende",                      ends_loop},
    {"ghw",     1, "Handelswert-Tabelle laden",         run_ghw},
    {"hilfe",   1, "Funktionsübersicht"_cp,             run_hilfe},
    {"kauf",    1, "Wert-Differenzen",                  run_kauf},
    {"liste",   1, "Kader-Tabelle und CSV-Datei",       run_liste},
    {"memory",  1, "Wert-Speicher",                     run_memory},
    {"plan",    1, "Trainings- und Verkaufsplan",       run_plan},
    {"setze",   2, "Parameter zeigen und verändern"_cp, run_setze},
    {"spieler", 2, "Spielerdaten eingeben",             run_spieler},
    {"version", 1, "",                                  run_version},
    {"wert",    1, "Spieler-Wert berechnen",            run_wert},
};
// clang-format on

// The overview of `hilfe`, line by line in the order it is printed: the names each line lists.
// The first name is the row whose description the line shows; the names after it are rows
// without a description of their own that run the same handler.
// clang-format off
constexpr std::string_view overview[] = {
    "aus",
    "echo",
    "ein",
    "durch",
    "ghw",
    "setze, =",
    "spieler, :",
    "wert",
    "kauf",
    "memory",
    "hilfe, ?",
    "#",
    "ende",
    "liste",
    "plan",
    "chronik",
};
// clang-format on

constexpr std::size_t overview_names_width = 12;
constexpr std::size_t overview_help_width = 30;

constexpr const CommandEntry* find_row(std::string_view name) {
    for (const CommandEntry& row : rows) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

constexpr std::string_view first_name(std::string_view names) {
    return names.substr(0, names.find(", "));
}

// The forms a command word takes: one punctuation character, or a run of letters, here in
// lower case.
constexpr bool is_command_word(std::string_view name) {
    if (name.size() == 1 && is_ascii_punctuation(name.front())) return true;
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return is_ascii_letter(c) && ascii_lower(c) == c;
    });
}

constexpr bool names_are_sorted() {
    return std::adjacent_find(std::begin(rows), std::end(rows),
                              [](const CommandEntry& a, const CommandEntry& b) {
                                  return !(a.name < b.name);
                              }) == std::end(rows) &&
           std::all_of(std::begin(rows), std::end(rows),
                       [](const CommandEntry& row) { return is_command_word(row.name); });
}

constexpr std::size_t common_prefix_length(std::string_view a, std::string_view b) {
    std::size_t length = 0;
    while (length < a.size() && length < b.size() && a[length] == b[length])
        ++length;
    return length;
}

// Each min_length is one more than the longest beginning its name shares with another name:
// a beginning that two commands share is ambiguous, every longer one selects its command.
// (In byte order the longest shared beginning is the one with a neighbour.)
constexpr bool abbreviations_are_unique() {
    const std::size_t count = std::size(rows);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t shared = 0;
        if (i > 0) shared = std::max(shared, common_prefix_length(rows[i - 1].name, rows[i].name));
        if (i + 1 < count) {
            shared = std::max(shared, common_prefix_length(rows[i].name, rows[i + 1].name));
        }
        const auto min_length = static_cast<std::size_t>(rows[i].min_length);
        if (min_length != shared + 1 || min_length > rows[i].name.size()) return false;
    }
    return true;
}

// Every name of the overview is a row; the first of each line has a description that fits
// its field and the others share its handler; every row with a description is the first of
// exactly one line.
constexpr bool overview_lists_every_row() {
    for (const std::string_view names : overview) {
        const CommandEntry* shown = find_row(first_name(names));
        if (shown == nullptr || shown->help.empty() || names.size() >= overview_names_width ||
            shown->help.size() > overview_help_width) {
            return false;
        }
        for (std::string_view rest = names.substr(first_name(names).size()); !rest.empty();) {
            rest.remove_prefix(2);  // ", "
            const CommandEntry* beside = find_row(first_name(rest));
            if (beside == nullptr || !beside->help.empty() || beside->handler != shown->handler) {
                return false;
            }
            rest.remove_prefix(first_name(rest).size());
        }
    }
    for (const CommandEntry& row : rows) {
        if (row.help.empty()) continue;
        const auto lines =
            std::count_if(std::begin(overview), std::end(overview),
                          [&](std::string_view names) { return first_name(names) == row.name; });
        if (lines != 1) return false;
    }
    return true;
}

static_assert(names_are_sorted(),
              "command names: lower case or one punctuation character, "
              "in byte order, each once");
static_assert(abbreviations_are_unique(),
              "command min_length: one more than the beginning it shares with another name");
static_assert(overview_lists_every_row(),
              "the overview lists every row with a description once, beside rows of its handler");

std::string command_word(std::string_view line) {
    if (!line.empty() && is_ascii_punctuation(line.front())) return std::string(1, line.front());
    std::string word;
    for (const char c : line) {
        if (!is_ascii_letter(c)) break;
        word.push_back(ascii_lower(c));
    }
    return word;
}

void print_hint(Output& out) {
    out.print("%s\n", "Mit dem Befehl `HILFE' erhält man eine Befehlsübersicht."_cp);
}

}  // namespace

std::span<const CommandEntry> command_table() {
    return rows;
}

LookupResult lookup_command(std::string_view line, Output& out) {
    const std::string word = command_word(line);
    // The first name that does not sort before the word begins with it if any name does.
    const CommandEntry* row = std::lower_bound(
        std::begin(rows), std::end(rows), std::string_view(word),
        [](const CommandEntry& entry, std::string_view key) { return entry.name < key; });
    if (row == std::end(rows) || !row->name.starts_with(word)) {
        out.error("%s: unbekannter Befehl.\n", word.c_str());
        return {nullptr, word.size()};
    }
    if (word.size() < static_cast<std::size_t>(row->min_length)) {
        out.error("%s: mehrdeutiger Befehl.\n", word.c_str());
        return {nullptr, word.size()};
    }
    return {row, word.size()};
}

void dispatch_command(Session& session, const CommandEntry* command, std::string_view rest) {
    if (command == nullptr || command->handler == ends_loop) {
        print_hint(session.output);
        return;
    }
    command->handler(session, rest);
}

void print_help(Output& out) {
    out.print("%s\n", "kef Funktionsübersicht:"_cp);
    for (const std::string_view names : overview) {
        const std::string_view help = find_row(first_name(names))->help;
        out.print(" %-*.*s- %-*.*s\n", static_cast<int>(overview_names_width),
                  static_cast<int>(names.size()), names.data(),
                  static_cast<int>(overview_help_width), static_cast<int>(help.size()),
                  help.data());
    }
}

void print_version(Output& out) {
    out.print("%s %d.%d %s\t[Oct 22 1998]\n%s\n", "kef", version_major, version_minor, "",
              "Berechnet Handelswerte von Kickora-Spielern; freie Software unter MIT-Lizenz.");
}

void echo_command(Output& out, std::string_view rest) {
    Cursor cursor(rest);
    cursor.skip_space();
    out.write(cursor.rest());
}

}  // namespace kef
