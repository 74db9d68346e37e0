#include "shell/commands.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "params/setze.h"
#include "player/entry.h"
#include "shell/session.h"
#include "shell/version.h"
#include "squad/bericht.h"
#include "squad/chronik.h"
#include "squad/command_file.h"
#include "squad/liste.h"
#include "squad/nimm.h"
#include "squad/runde.h"
#include "streams/redirect.h"
#include "table/trade_table.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "text/same_text.h"
#include "valuation/plan_report.h"
#include "valuation/wert.h"
#include "value_memory/memory.h"

namespace kef {
namespace {

// The handlers: each hands its command exactly the parts of the run it touches. `ein`, `aus`
// and `durch` switch the streams and take them whole.

Outcome run_setze(Session& session, const LineText& rest) {
    Notes notes = session.notes();
    return setze_command(session.bench.params, session.streams.out(), rest.text(), notes);
}

// The valuation hands back what it valued, and the workbench keeps it.
Outcome run_wert(Session& session, const LineText& rest) {
    Workbench& bench = session.bench;
    Notes notes = session.notes();
    bench.record_valuation(wert_command(bench.valuations, bench.player, bench.params, bench.table,
                                        session.streams.out(), rest.text(), notes));
    return notes.outcome();
}

// A command that reads nothing of its line: a note names the words behind it.
Outcome with_words_noted(Session& session, const LineText& rest, const char* command) {
    Notes notes = session.notes();
    if (const std::string_view unread = unread_words(rest.text()); !unread.empty()) {
        notes.note("`%.*s' hinter `%s' wurde übergangen."_cp, static_cast<int>(unread.size()),
                   unread.data(), command);
    }
    return notes.outcome();
}

Outcome run_hilfe(Session& session, const LineText& rest) {
    print_help(session.streams.out());
    return with_words_noted(session, rest, "hilfe");
}

// The name of an entry line as it was typed, kept for the squad's files when the entry took it.
// A character of it that CP437 lacks shows as "?" in the name, while the squad's database and
// files keep it as typed: nothing is passed over, so it is no note (and no error under -e), but
// at a terminal kef says so, once per name and run.
void take_typed_name(Session& session, const LineText& rest) {
    const LineText typed = quoted_name_in(rest);
    const std::string_view name = typed.text();
    if (name.empty()) return;
    const Charset charset = session.streams.charset();
    Workbench& bench = session.bench;
    if (session.policy.at_terminal && typed.host() != host_spelling(charset, name) &&
        bench.names_said.emplace(typed.host()).second) {
        Notes terminal(session.streams.console_err());
        terminal.note("Im Namen `%.*s' stehen Zeichen, die Codepage 437 nicht hat, als `?'.",
                      static_cast<int>(name.size()), name.data());
    }
    if (!same_text(name, bench.player.name.view())) return;
    // Into the buffers of the name before, which are made once.
    TypedName& typed_name = bench.typed_name;
    typed_name.cp437.assign(name);
    typed_name.utf8.clear();
    if (charset == Charset::utf8) {
        typed_name.utf8.append(typed.host());
    } else {
        append_cp437_as_utf8(typed_name.utf8, typed.host());
    }
}

Outcome run_spieler(Session& session, const LineText& rest) {
    Workbench& bench = session.bench;
    Notes notes = session.notes();
    notes.count_always();
    enter_player(bench.player, bench.auto_names, bench.params.ab_runde, rest.text(), notes);
    bench.entry_passed_over = notes.passed_over();
    take_typed_name(session, rest);
    return notes.outcome();
}

Outcome run_memory(Session& session, const LineText& rest) {
    Notes notes = session.notes();
    return memory_command(session.bench.memory, session.streams.out(), rest.text(), notes);
}

Outcome run_kauf(Session& session, const LineText& rest) {
    Notes notes = session.notes();
    return kauf_command(session.bench.memory, session.streams.out(), rest.text(), notes);
}

// Where `liste -c` and `plan -c` write: the file name is completed against the output name, as
// `aus` does, and never names a file that kef holds open.
CsvTarget csv_target(Streams& streams) {
    return {streams.files(), streams.output_name(),
            [&streams](const std::string& name) { return streams.is_open_file(name); }};
}

// Where the squad's database and command file go: beside the CSV files, where the run's
// databases live.
SquadStoreTarget store_target(Session& session, const CsvTarget& files) {
    return {files, session.bench.databases, session.streams.charset() == Charset::utf8};
}

Outcome run_liste(Session& session, const LineText& rest) {
    Workbench& bench = session.bench;
    const CsvTarget files = csv_target(session.streams);
    SquadWork work = squad_work(bench);
    return liste_command(work, store_target(session, files), session.streams.out(), rest);
}

Outcome run_bericht(Session& session, const LineText& rest) {
    Workbench& bench = session.bench;
    const CsvTarget files = csv_target(session.streams);
    return bericht_command(bench.squad, bench.player, {bench.params, bench.table, bench.season},
                           store_target(session, files), session.streams.out(), rest);
}

Outcome run_chronik(Session& session, const LineText& rest) {
    const CsvTarget files = csv_target(session.streams);
    const Workbench& bench = session.bench;
    return chronik_command(squad_key(bench.player, bench.typed_name), store_target(session, files),
                           session.streams.out(), rest);
}

Outcome run_nimm(Session& session, const LineText& rest) {
    Workbench& bench = session.bench;
    SquadWork work = squad_work(bench);
    Notes notes = session.notes();
    WertResult valued;
    const Outcome outcome = nimm_command(work, session.streams.out(), rest,
                                         session.streams.charset() == Charset::utf8, notes, valued);
    // `kauf` compares with the player taken.
    if (!is_error(outcome) || outcome == Outcome::noted) {
        set_current_result(bench.memory, valued.nl_value, valued.gh_value, valued.summary);
    }
    return outcome;
}

Outcome run_runde(Session& session, const LineText& rest) {
    SquadWork work = squad_work(session.bench);
    return runde_command(work, session.streams.out(), rest.text());
}

Outcome run_plan(Session& session, const LineText& rest) {
    Workbench& bench = session.bench;
    return plan_command(bench.valuations, bench.player, bench.params, bench.table,
                        csv_target(session.streams), session.streams.out(), rest);
}

// `ghw', `ein', `aus' and `durch' read one file name; a note names the words after it.
Outcome with_words_after_name_noted(Session& session, const LineText& rest, const char* command,
                                    Outcome outcome) {
    Notes notes = session.notes();
    const std::string_view text = rest.text();
    const std::string_view name = first_word(text);
    const std::size_t after =
        name.empty() ? text.size()
                     : static_cast<std::size_t>(name.data() - text.data()) + name.size();
    if (const std::string_view unread = unread_words(text.substr(after)); !unread.empty()) {
        notes.note("`%.*s' hinter dem Dateinamen von `%s' wurde übergangen."_cp,
                   static_cast<int>(unread.size()), unread.data(), command);
    }
    return worse(outcome, notes.outcome());
}

Outcome run_ghw(Session& session, const LineText& rest) {
    Streams& streams = session.streams;
    const Outcome outcome = ghw_command(session.bench.table, streams.files(), streams.out(),
                                        streams.input_name(), file_name_of(first_word(rest)))
                                .outcome;
    return with_words_after_name_noted(session, rest, "ghw", outcome);
}

Outcome run_echo(Session& session, const LineText& rest) {
    echo_command(session.streams.out(), rest.text());
    return Outcome::ok;
}

Outcome run_ein(Session& session, const LineText& rest) {
    return with_words_after_name_noted(session, rest, "ein",
                                       ein_command(session.streams, rest).outcome);
}

Outcome run_aus(Session& session, const LineText& rest) {
    return with_words_after_name_noted(session, rest, "aus", aus_command(session.streams, rest));
}

Outcome run_durch(Session& session, const LineText& rest) {
    return with_words_after_name_noted(session, rest, "durch",
                                       durch_command(session.streams, rest).outcome);
}

Outcome run_version(Session& session, const LineText& rest) {
    print_version(session.streams.out());
    return with_words_noted(session, rest, "version");
}

// A comment line does nothing.
Outcome run_comment(Session&, const LineText&) {
    return Outcome::ok;
}

// A command's name, its description and its handler; its shortest abbreviation follows from
// its neighbours in the table.
struct NamedCommand {
    std::string_view name;
    std::string_view help;
    CommandHandler handler;
    CommandSyntax syntax = {};
};

// One row per command, sorted by name in byte order: the lookup's binary search and the
// abbreviations depend on it. A row without a description is listed in the overview beside
// the row of its handler, or not at all (`version`, `runde`, `nimm`, `bericht`).
// clang-format off
constexpr NamedCommand named_rows[] = {
    {"#",       "Kommentarzeile",                    run_comment},
    {":",       "",                                  run_spieler, {entry_options}},
    {"=",       "",                                  run_setze},
    {"?",       "",                                  run_hilfe},
    {"aus",     "Ausgabe umleiten",                  run_aus},
    {"bericht", "",                                  run_bericht, bericht_syntax},
    {"chronik", "Werte aus der Kader-Datenbank",     run_chronik, {chronik_options}},
    {"durch",   "Ein- und Ausgabe umleiten",         run_durch},
    {"echo",    "Text ausgeben",                     run_echo},
    {"ein",     "Eingabe umleiten",                  run_ein},
    {"ende",    "Programmende",                      ends_loop},
    {"ghw",     "Handelswert-Tabelle laden",         run_ghw},
    {"hilfe",   "Funktionsübersicht"_cp,             run_hilfe},
    {"kauf",    "Wert-Differenzen",                  run_kauf},
    {"liste",   "Kader-Tabelle und CSV-Datei",       run_liste, {liste_options}},
    {"memory",  "Wert-Speicher",                     run_memory, {memory_options}},
    {"nimm",    "",                                  run_nimm},
    {"plan",    "Trainings- und Verkaufsplan",       run_plan, {plan_options}},
    {"runde",   "",                                  run_runde},
    {"setze",   "Parameter zeigen und verändern"_cp, run_setze},
    {"spieler", "Spielerdaten eingeben",             run_spieler, {entry_options}},
    {"version", "",                                  run_version},
    {"wert",    "Spieler-Wert berechnen",            run_wert, wert_syntax},
};
// clang-format on

constexpr std::size_t common_prefix_length(std::string_view a, std::string_view b) {
    std::size_t length = 0;
    while (length < a.size() && length < b.size() && a[length] == b[length])
        ++length;
    return length;
}

// Each row's shortest abbreviation is one more than the longest beginning its name shares with
// another name: a beginning that two commands share is ambiguous, every longer one selects its
// command. (In sorted names the longest shared beginning is the one with a neighbour.)
template <std::size_t count>
constexpr std::array<CommandEntry, count> with_abbreviations(const NamedCommand (&named)[count]) {
    std::array<CommandEntry, count> entries{};
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t shared = 0;
        if (i > 0) shared = common_prefix_length(named[i - 1].name, named[i].name);
        if (i + 1 < count) {
            shared = std::max(shared, common_prefix_length(named[i].name, named[i + 1].name));
        }
        entries[i] = {named[i].name, static_cast<int16_t>(shared + 1), named[i].help,
                      named[i].handler, named[i].syntax};
    }
    return entries;
}

constexpr std::array rows = with_abbreviations(named_rows);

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

// No name is the beginning of another, so each row's abbreviation is within its name.
constexpr bool abbreviations_fit() {
    return std::all_of(std::begin(rows), std::end(rows), [](const CommandEntry& row) {
        return static_cast<std::size_t>(row.min_length) <= row.name.size();
    });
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
static_assert(abbreviations_fit(), "command names: none is the beginning of another");
static_assert(overview_lists_every_row(),
              "the overview lists every row with a description once, beside rows of its handler");

// A new command takes a first letter that no command has, so that no abbreviation of another
// command changes. These letters are shared already, by as many commands as stand here; no
// further command may take them.
struct SharedLetter {
    char letter;
    int commands;
};
constexpr SharedLetter shared_first_letters[] = {{'e', 3}, {'s', 2}};

// A first letter taken by more commands than it may be, with the names of those commands; a
// letter of '\0' when there is none.
struct FirstLetterClash {
    char letter = '\0';
    char names[80] = {};
};

constexpr int commands_allowed(char letter) {
    for (const SharedLetter& shared : shared_first_letters) {
        if (shared.letter == letter) return shared.commands;
    }
    return 1;
}

constexpr FirstLetterClash first_letter_clash() {
    for (const CommandEntry& row : rows) {
        const char letter = row.name.front();
        const auto taken = std::count_if(
            std::begin(rows), std::end(rows),
            [letter](const CommandEntry& other) { return other.name.front() == letter; });
        if (taken <= commands_allowed(letter)) continue;
        FirstLetterClash clash;
        clash.letter = letter;
        std::size_t length = 0;
        for (const CommandEntry& other : rows) {
            if (other.name.front() != letter) continue;
            for (const char c : other.name) {
                if (length + 2 < sizeof clash.names) clash.names[length++] = c;
            }
            if (length + 2 < sizeof clash.names) clash.names[length++] = ' ';
        }
        return clash;
    }
    return {};
}

// Instantiated with the clash, so that the compiler's message names the letter and the commands
// that share it.
template <FirstLetterClash clash>
struct NewCommandTakesAFreeFirstLetter {
    static_assert(clash.letter == '\0',
                  "a new command takes a first letter that no command has: the letter and the "
                  "commands that share it are in this template's argument");
    static constexpr bool holds = true;
};
static_assert(NewCommandTakesAFreeFirstLetter<first_letter_clash()>::holds);

// The command word at the start of line, in lower case: in line itself when it is typed so,
// otherwise in lowered.
std::string_view command_word(std::string_view line, std::string& lowered) {
    if (!line.empty() && is_ascii_punctuation(line.front())) return line.substr(0, 1);
    std::size_t length = 0;
    while (length < line.size() && line[length] >= 'a' && line[length] <= 'z')
        ++length;
    const std::size_t lower = length;
    while (length < line.size() && is_ascii_letter(line[length]))
        ++length;
    if (length == lower) return line.substr(0, length);
    for (std::size_t i = 0; i < length; ++i)
        lowered.push_back(ascii_lower(line[i]));
    return lowered;
}

void print_hint(Output& out) {
    out.print("%s\n", "Mit dem Befehl `HILFE' erhält man eine Befehlsübersicht."_cp);
}

}  // namespace

std::span<const CommandEntry> command_table() {
    return rows;
}

namespace {

// a before b in the byte order, and a beginning with b: command words are a few letters long,
// which a loop compares without a call.
bool sorts_before(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    return a.size() < b.size();
}

bool begins_with(std::string_view text, std::string_view start) {
    if (start.size() > text.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (text[i] != start[i]) return false;
    }
    return true;
}

}  // namespace

LookupResult lookup_command(std::string_view line, Output& out) {
    std::string lowered;
    const std::string_view word = command_word(line, lowered);
    // The first name that does not sort before the word begins with it if any name does.
    // Names of another first letter are told apart by it, as the byte order has it, without a
    // comparison of the whole names.
    const CommandEntry* row =
        std::lower_bound(std::begin(rows), std::end(rows), word,
                         [](const CommandEntry& entry, std::string_view key) {
                             if (!key.empty() && entry.name.front() != key.front()) {
                                 return static_cast<unsigned char>(entry.name.front()) <
                                        static_cast<unsigned char>(key.front());
                             }
                             return sorts_before(entry.name, key);
                         });
    if (row == std::end(rows) || !begins_with(row->name, word)) {
        out.print("%.*s: unbekannter Befehl.\n", static_cast<int>(word.size()), word.data());
        return {nullptr, word.size()};
    }
    if (word.size() < static_cast<std::size_t>(row->min_length)) {
        out.print("%.*s: mehrdeutiger Befehl.\n", static_cast<int>(word.size()), word.data());
        return {nullptr, word.size()};
    }
    return {row, word.size()};
}

namespace {

// True when a character of word is one that CP437 lacks: its text shows "?" where the host
// spells another character.
bool holds_lacking_character(const LineText& word) {
    const std::string_view text = word.text();
    for (std::size_t at = text.find('?'); at != std::string_view::npos;
         at = text.find('?', at + 1)) {
        if (word.substr(at, 1).host() != "?") return true;
    }
    return false;
}

}  // namespace

LookupResult lookup_command(const LineText& line, Output& out) {
    // Only a line with a "?" can hold a character that CP437 lacks.
    const LineText word =
        line.text().find('?') == std::string_view::npos ? LineText() : first_word(line);
    if (holds_lacking_character(word)) {
        out.print("%.*s: unbekannter Befehl.\n", static_cast<int>(word.size()), word.text().data());
        return {nullptr, word.size()};
    }
    return lookup_command(line.text(), out);
}

void note_failed_lookup(std::string_view line, Notes& notes) {
    if (!notes.enabled()) return;
    std::string lowered;
    const std::string word(command_word(line, lowered));
    if (word.empty()) {
        const std::string_view shown = line.substr(0, line.find_first_of(" \t\n\v\f\r"));
        notes.note(
            "`%.*s' beginnt kein Befehlswort: ein Befehl ist ein Satzzeichen oder ein "
            "Wort aus Buchstaben, etwa `wert' oder `w'.",
            static_cast<int>(shown.size()), shown.data());
        return;
    }
    std::string candidates;
    std::size_t count = 0;
    for (const CommandEntry& row : rows) {
        if (row.name.starts_with(word)) ++count;
    }
    if (count < 2) return;
    std::size_t listed = 0;
    for (const CommandEntry& row : rows) {
        if (!row.name.starts_with(word)) continue;
        if (listed > 0) candidates += listed + 1 == count ? " oder " : ", ";
        candidates += row.name;
        ++listed;
    }
    notes.note("`%s' kann %s sein.", word.c_str(), candidates.c_str());
}

Outcome dispatch_command(Session& session, const CommandEntry* command, const LineText& rest) {
    if (command == nullptr || command->handler == ends_loop) {
        print_hint(session.streams.out());
        return command == nullptr ? Outcome::refused : Outcome::ok;
    }
    return command->handler(session, rest);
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
