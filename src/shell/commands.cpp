#include "shell/commands.h"

#include <string>

#include "params/setze.h"
#include "player/entry.h"
#include "shell/redirect.h"
#include "shell/session.h"
#include "table/trade_table.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "valuation/wert.h"

namespace kef {
namespace {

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

LookupResult lookup_command(std::string_view line, Output& out) {
    const std::string word = command_word(line);
    int low = 0;
    int high = static_cast<int>(command_table.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const CommandEntry& entry = command_table[middle];
        if (entry.name.starts_with(word)) {
            if (static_cast<int>(word.size()) < entry.min_length) {
                out.error("%s: mehrdeutiger Befehl.\n", word.c_str());
                return {CommandCode::none, word.size()};
            }
            return {entry.code, word.size()};
        }
        if (std::string_view(word) < entry.name) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    out.error("%s: unbekannter Befehl.\n", word.c_str());
    return {CommandCode::none, word.size()};
}

void dispatch_command(Session& session, CommandCode code, std::string_view rest) {
    switch (code) {
        case CommandCode::setze:
            setze_command(session.params, session.output, rest);
            break;
        case CommandCode::wert: {
            const WertResult result =
                wert_command(session.player, session.params, session.table, session.output, rest);
            set_current_result(session.memory, result.nl_value, result.gh_value, result.summary);
            break;
        }
        case CommandCode::overview:
            print_help(session.output);
            break;
        case CommandCode::spieler:
            enter_player(session.player, session.auto_names, session.params.ab_runde, rest);
            break;
        case CommandCode::memory:
            memory_command(session.memory, session.output, rest);
            break;
        case CommandCode::ein:
            ein_command(session, rest);
            break;
        case CommandCode::aus:
            aus_command(session, rest);
            break;
        case CommandCode::durch:
            durch_command(session, rest);
            break;
        case CommandCode::kauf:
            kauf_command(session.memory, session.output, rest);
            break;
        case CommandCode::comment:
            break;
        case CommandCode::ghw:
            ghw_command(session.table, session.files, session.output, session.input.name, rest);
            break;
        case CommandCode::echo:
            echo_command(session.output, rest);
            break;
        case CommandCode::version:
            print_version(session.output);
            break;
        case CommandCode::none:
        case CommandCode::ende:
            print_hint(session.output);
            break;
    }
}

void print_help(Output& out) {
    static constexpr const char* lines[] = {
        " aus         - Ausgabe umleiten              ",
        " echo        - Text ausgeben                 ",
        " ein         - Eingabe umleiten              ",
        " durch       - Ein- und Ausgabe umleiten     ",
        " ghw         - Handelswert-Tabelle laden     ",
        " setze, =    - Parameter zeigen und verändern"_cp,
        " spieler, :  - Spielerdaten eingeben         ",
        " wert        - Spieler-Wert berechnen        ",
        " kauf        - Wert-Differenzen              ",
        " memory      - Wert-Speicher                 ",
        " hilfe, ?    - Funktionsübersicht            "_cp,
        " #           - Kommentarzeile                ",
        " ende        - Programmende                  ",
    };
    out.print("%s\n", "kef Funktionsübersicht:"_cp);
    for (const char* line : lines)
        out.print("%s\n", line);
}

void print_version(Output& out) {
    out.print("%s %d.%d %s\t[Oct 22 1998]\n%s\n", "kef", 1, 13, "",
              "Berechnet Handelswerte von Kickora-Spielern; freie Software unter MIT-Lizenz.");
}

void echo_command(Output& out, std::string_view rest) {
    Cursor cursor(rest);
    cursor.skip_space();
    out.write(cursor.rest());
}

}  // namespace kef
