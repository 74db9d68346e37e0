#include "squad/liste.h"

#include <algorithm>

#include "io/csv.h"
#include "io/workbook.h"
#include "player/display.h"
#include "text/ascii.h"
#include "text/cursor.h"

namespace kef {
namespace {

SquadOrder order_of(const GivenOptions& given) {
    switch (given.last_of("NGR")) {
        case 'N':
            return SquadOrder::nl;
        case 'G':
            return SquadOrder::gh;
        default:
            return SquadOrder::rv;
    }
}

// The letter of -e, -l or -x when it stands beside another option, else none.
char edit_letter_not_alone(const GivenOptions& given) {
    const int others = given.count_of("NGRcsvnbfa");
    if (given.has('e') && (given.has('l') || given.has('x') || others > 0)) return 'e';
    if (given.has('l') && (given.has('x') || others > 0)) return 'l';
    if (given.has('x') && others > 0) return 'x';
    return '\0';
}

// The name of the current player, or his display when he has none.
std::string key_of(const SquadEntry& key) {
    return key.has_name() ? key.name() : key.display();
}

// Writes the rows as a CSV file or, for a name ending in ".xlsx", a workbook. An empty list
// replaces no file that is there.
Outcome write_file(const SquadList& squad, SquadOrder order, const LineText& file,
                   const CsvTarget& target, Output& out) {
    if (const FileName name = export_file_name(target, file);
        squad.entries().empty() && !file_is_missing(target.files, name.host)) {
        out.print("Liste ist leer; %s bleibt, wie sie ist.\n", name.shown.c_str());
        return Outcome::refused;
    }
    const Sheet sheet = squad_sheet(sorted_squad_rows(squad, order));
    const Exported exported = export_sheet(target, file, sheet, out);
    if (exported.outcome == Outcome::ok) {
        out.print("%s: %zu Spieler geschrieben.\n", exported.name.c_str(), sheet.row_count());
    }
    return exported.outcome;
}

bool is_digits(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), is_ascii_digit);
}

// -v or -a (letter) and its snapshot: the word of n, or a word of digits after the letter,
// names the snapshot; the letter's word that is no number names the database.
Outcome compare(const SquadList& squad, const GivenOptions& given, const SquadModel& model,
                const SquadStoreTarget& store, Output& out, char letter) {
    const auto form = letter == 'a' ? split_squad_changes : compare_squad;
    const LineText file = given.word(letter), number = given.word('n');
    if (number.empty() && is_digits(file.text())) {
        return form(squad, order_of(given), model, store, LineText(), file.text(), out);
    }
    if (given.has('n') && number.empty()) {
        out.print("`n': Nummer fehlt\n");
        return Outcome::refused;
    }
    return form(squad, order_of(given), model, store, file, number.text(), out);
}

// The forms that read or write a file of the squad.
Outcome run_file_form(SquadWork& work, const GivenOptions& given, const SquadStoreTarget& store,
                      Output& out) {
    const SquadList& squad = work.squad;
    const SquadModel model{work.params, work.table, work.season};
    if (given.count_of("csvb") > 1) {
        out.print("`c', `s', `v' und `b' nur einzeln\n");
        return Outcome::refused;
    }
    if (given.has('a') && given.count_of("csvbf") > 0) {
        out.print("`a': nur ohne `c', `s', `v' und `b'\n");
        return Outcome::refused;
    }
    if (given.has('n') && !given.has('v') && !given.has('a')) {
        if (given.count_of("csbf") > 0) {
            out.print("`n': nur mit `v'\n");
            return Outcome::refused;
        }
        return load_squad(work, store, given.word('n'), out);
    }
    if (given.has('f') && !given.has('s')) {
        out.print("`f': nur mit `s'\n");
        return Outcome::refused;
    }
    if (given.has('c'))
        return write_file(squad, order_of(given), given.word('c'), store.files, out);
    if (given.has('s'))
        return save_squad(squad, model, store, given.word('s'), given.has('f'), out);
    if (given.has('v')) return compare(squad, given, model, store, out, 'v');
    if (given.has('a')) return compare(squad, given, model, store, out, 'a');
    return write_squad_command_file(squad, store, given.word('b'), out);
}

}  // namespace

Outcome liste_command(SquadWork& work, const SquadStoreTarget& store, Output& out,
                      const LineText& rest) {
    // What the run wrote so far reaches its file before a file of the squad is written or read,
    // which can take long without a word: one who follows the output sees it meanwhile.
    out.flush_now();
    SquadList& squad = work.squad;
    const GivenOptions given = parse_options(liste_options, rest);
    // `liste -x -1`: a negative number reads as letters; say what it is instead.
    const std::string_view text = rest.text();
    if (const std::size_t at = text.find(std::string("-") + given.refused());
        given.has('x') && given.word('x').empty() && is_ascii_digit(given.refused()) &&
        at != std::string_view::npos &&
        (at == 0 || scan_space.find(text[at - 1]) != std::string_view::npos)) {
        const std::size_t end = std::min(text.find_first_of(scan_space, at), text.size());
        const std::string_view word = text.substr(at, end - at);
        out.print("`%.*s': keine Nummer eines Stands\n", static_cast<int>(word.size()),
                  word.data());
        return Outcome::refused;
    }
    if (refuse_unknown_option(given, "liste", out) != Outcome::ok) return Outcome::refused;
    if (const char letter = edit_letter_not_alone(given)) {
        out.print("`%c': nur ohne weitere Optionen\n", letter);
        return Outcome::refused;
    }
    if (given.has('e')) {
        const SquadEntry current = squad_key(work.player, work.typed_name);
        if (!remove_from_squad(squad, current)) {
            out.print("%s: nicht in der Liste.\n", key_of(current).c_str());
            return Outcome::refused;
        }
        return Outcome::ok;
    }
    if (given.has('l')) {
        clear_squad(squad);
        return Outcome::ok;
    }
    if (refuse_missing_word(given, liste_options, out) != Outcome::ok) return Outcome::refused;
    if (given.has('x')) {
        if (given.word('x').empty()) {
            out.print("`x': Nummer fehlt\n");
            return Outcome::refused;
        }
        return remove_stand(store, given.word('x'), out);
    }
    if (given.count_of("csvnbfa") > 0) return run_file_form(work, given, store, out);
    if (squad.entries().empty()) {
        out.print("Liste ist leer.\n");
        return Outcome::ok;
    }
    print_squad_table(out, sorted_squad(squad, order_of(given)));
    return Outcome::ok;
}

}  // namespace kef
