#include "squad/liste.h"

#include <algorithm>

#include "player/display.h"
#include "text/ascii.h"
#include "text/csv.h"
#include "text/cursor.h"

namespace kef {
namespace {

void apply_letter(ListeOptions& options, char letter) {
    switch (letter) {
        case 'N':
            options.order = SquadOrder::nl;
            options.order_given = true;
            break;
        case 'G':
            options.order = SquadOrder::gh;
            options.order_given = true;
            break;
        case 'R':
            options.order = SquadOrder::rv;
            options.order_given = true;
            break;
        case 'c':
            options.csv = true;
            break;
        case 's':
            options.save = true;
            break;
        case 'v':
            options.compare = true;
            break;
        case 'b':
            options.command_file = true;
            break;
        case 'e':
            options.remove = true;
            break;
        case 'l':
            options.clear = true;
            break;
        default:
            if (options.refused == '\0') options.refused = letter;
            break;
    }
}

int file_forms(const ListeOptions& options) {
    return (options.csv ? 1 : 0) + (options.save ? 1 : 0) + (options.compare ? 1 : 0) +
           (options.command_file ? 1 : 0);
}

// The letter of -e or -l when it stands beside another option, else none.
char edit_letter_not_alone(const ListeOptions& options) {
    const int others = (options.order_given ? 1 : 0) + file_forms(options);
    if (options.remove && (options.clear || others > 0)) return 'e';
    if (options.clear && others > 0) return 'l';
    return '\0';
}

// The display of the current player, as his row was keyed when he was valued.
std::string key_of(const PlayerRecord& player) {
    const SquadEntry key = squad_entry_of(player, WertResult{});
    return key.name.empty() ? key.display : key.name;
}

Outcome write_csv(const SquadList& squad, const ListeOptions& options, const CsvTarget& target,
                  Output& out) {
    const std::vector<SquadEntry> rows = sorted_squad(squad, options.order);
    if (const auto name = export_csv(target, options.file, squad_csv_rows(rows), out)) {
        out.print("%s: %zu Spieler geschrieben.\n", name->c_str(), rows.size());
        return Outcome::ok;
    }
    return Outcome::failed;
}

bool is_digits(std::string_view word) {
    return std::all_of(word.begin(), word.end(), is_ascii_digit);
}

void take_word(ListeOptions& options, std::string_view word) {
    if (options.compare && options.snapshot.empty() && is_digits(word)) {
        options.snapshot = word;
    } else if ((options.save || options.compare || options.command_file) && options.file.empty()) {
        options.file = word;
    } else {
        take_csv_option_word(options, word);
    }
}

// The forms that read or write a file of the squad.
Outcome run_file_form(SquadList& squad, const ListeOptions& options, const SquadModel& model,
                      const SquadStoreTarget& store, Output& out) {
    if (options.csv) return write_csv(squad, options, store.files, out);
    if (options.save) return save_squad(squad, model, store, options.file, out);
    if (options.compare) {
        return compare_squad(squad, options.order, model, store, options.file, options.snapshot,
                             out);
    }
    return write_squad_command_file(squad, store, options.file, out);
}

}  // namespace

ListeOptions parse_liste_options(std::string_view text) {
    ListeOptions options;
    for_each_option_word(
        text, [&options](char letter) { apply_letter(options, letter); },
        [&options](std::string_view word) { take_word(options, word); });
    return options;
}

Outcome liste_command(SquadList& squad, const PlayerRecord& current, const SquadModel& model,
                      const SquadStoreTarget& store, Output& out, std::string_view rest) {
    const ListeOptions options = parse_liste_options(rest);
    if (options.refused != '\0') {
        out.error("`%c': keine `liste'-Option\n", options.refused);
        return Outcome::refused;
    }
    if (const char letter = edit_letter_not_alone(options)) {
        out.error("`%c': nur ohne weitere Optionen\n", letter);
        return Outcome::refused;
    }
    if (file_forms(options) > 1) {
        out.error("`c', `s', `v' und `b' nur einzeln\n");
        return Outcome::refused;
    }
    if (options.remove) {
        if (!remove_from_squad(squad, current)) {
            out.error("%s: nicht in der Liste.\n", key_of(current).c_str());
            return Outcome::refused;
        }
        return Outcome::ok;
    }
    if (options.clear) {
        squad.entries.clear();
        return Outcome::ok;
    }
    if ((options.csv || options.command_file) && options.file.empty()) {
        out.error("`%c': Dateiname fehlt\n", options.csv ? 'c' : 'b');
        return Outcome::refused;
    }
    if (file_forms(options) > 0) return run_file_form(squad, options, model, store, out);
    if (squad.entries.empty()) {
        out.print("Liste ist leer.\n");
        return Outcome::ok;
    }
    print_squad_table(out, sorted_squad(squad, options.order));
    return Outcome::ok;
}

}  // namespace kef
