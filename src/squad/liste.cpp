#include "squad/liste.h"

#include "player/display.h"
#include "text/csv.h"
#include "text/cursor.h"
#include "text/workbook.h"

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

// Writes the rows as a CSV file or a workbook, by the file's name.
Outcome write_file(const SquadList& squad, const ListeOptions& options, const CsvTarget& target,
                   Output& out) {
    const std::vector<SquadEntry> rows = sorted_squad(squad, options.order);
    std::string name;
    const Outcome outcome = export_sheet(target, options.file, squad_sheet(rows), out, name);
    if (outcome == Outcome::ok)
        out.print("%s: %zu Spieler geschrieben.\n", name.c_str(), rows.size());
    return outcome;
}

}  // namespace

ListeOptions parse_liste_options(std::string_view text) {
    ListeOptions options;
    for_each_option_word(
        text, [&options](char letter) { apply_letter(options, letter); },
        [&options](std::string_view word) { take_csv_option_word(options, word); });
    return options;
}

Outcome liste_command(SquadList& squad, const PlayerRecord& current, const CsvTarget& target,
                      Output& out, std::string_view rest) {
    const ListeOptions options = parse_liste_options(rest);
    if (options.refused != '\0') {
        out.error("`%c': keine `liste'-Option\n", options.refused);
        return Outcome::refused;
    }
    if (const char letter = edit_letter_not_alone(options)) {
        out.error("`%c': nur ohne weitere Optionen\n", letter);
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
    if (options.csv) {
        if (options.file.empty()) {
            out.error("`c': Dateiname fehlt\n");
            return Outcome::refused;
        }
        return write_file(squad, options, target, out);
    }
    if (squad.entries.empty()) {
        out.print("Liste ist leer.\n");
        return Outcome::ok;
    }
    print_squad_table(out, sorted_squad(squad, options.order));
    return Outcome::ok;
}

}  // namespace kef
