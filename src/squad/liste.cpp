#include "squad/liste.h"

#include "player/display.h"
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

// The letter of -e or -l when it stands beside another option, else none.
char edit_letter_not_alone(const ListeOptions& options) {
    const int others = (options.order_given ? 1 : 0) + (options.csv ? 1 : 0);
    if (options.remove && (options.clear || others > 0)) return 'e';
    if (options.clear && others > 0) return 'l';
    return '\0';
}

// The display of the current player, as his row was keyed when he was valued.
std::string key_of(const PlayerRecord& player) {
    const SquadEntry key = squad_entry_of(player, WertResult{});
    return key.name.empty() ? key.display : key.name;
}

void write_csv(const SquadList& squad, const ListeOptions& options, const CsvTarget& target,
               Output& out) {
    const std::vector<SquadEntry> rows = sorted_squad(squad, options.order);
    if (const auto name = export_csv(target, options.file, squad_csv_rows(rows), out)) {
        out.print("%s: %zu Spieler geschrieben.\n", name->c_str(), rows.size());
    }
}

}  // namespace

ListeOptions parse_liste_options(std::string_view text) {
    ListeOptions options;
    for_each_option_word(
        text, [&options](char letter) { apply_letter(options, letter); },
        [&options](std::string_view word) { take_csv_option_word(options, word); });
    return options;
}

void liste_command(SquadList& squad, const PlayerRecord& current, const CsvTarget& target,
                   Output& out, std::string_view rest) {
    const ListeOptions options = parse_liste_options(rest);
    if (options.refused != '\0') {
        out.error("`%c': keine `liste'-Option\n", options.refused);
        return;
    }
    if (const char letter = edit_letter_not_alone(options)) {
        out.error("`%c': nur ohne weitere Optionen\n", letter);
        return;
    }
    if (options.remove) {
        if (!remove_from_squad(squad, current)) {
            out.error("%s: nicht in der Liste.\n", key_of(current).c_str());
        }
        return;
    }
    if (options.clear) {
        clear_squad(squad);
        return;
    }
    if (options.csv) {
        if (options.file.empty()) {
            out.error("`c': Dateiname fehlt\n");
            return;
        }
        write_csv(squad, options, target, out);
        return;
    }
    if (squad.entries.empty()) {
        out.print("Liste ist leer.\n");
        return;
    }
    print_squad_table(out, sorted_squad(squad, options.order));
}

}  // namespace kef
