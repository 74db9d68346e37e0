#include "squad/runde.h"

#include <string>
#include <vector>

#include "squad/revalue.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "text/numbers.h"
#include "text/table_layout.h"

namespace kef {
namespace {

constexpr int16_t last_age = 10;

// How a player is named in the line of a move: his name, or his display without one.
std::string named(const SquadEntry& row) {
    return row.has_name() ? row.name() : row.display();
}

// Appends "; what names" to the pieces of the line.
void append_named(std::vector<std::string>& pieces, const char* what,
                  const std::vector<std::string>& names) {
    if (names.empty()) return;
    pieces.back() += ';';
    pieces.emplace_back(what);
    append_names(pieces, names, "", "");
}

// The step into the next season: every row one class older, or out of the list when his
// career ends; the current player too. The names of both kinds go to aged and ended. What out
// holds reaches one who follows it meanwhile.
void age_everyone(SquadWork& work, std::vector<std::string>& aged, std::vector<std::string>& ended,
                  Output& out) {
    const SquadEntry current_key = squad_key(work.player, work.typed_name);
    const bool current_in_list = find_in_squad(work.squad, current_key) != nullptr;
    SquadList older;
    for (const SquadEntry& row : work.squad.entries()) {
        const PlayerRecord player = row.player();
        if (ends_career_by_age(player)) {
            ended.push_back(named(row));
            continue;
        }
        aged.push_back(named(row));
        SquadEntry moved = row;
        moved.set_player(one_class_older(player));
        put_in_squad(older, moved);
        out.keep_up();
    }
    work.squad = std::move(older);
    if (!current_in_list && !work.player.name.empty()) {
        (ends_career_by_age(work.player) ? ended : aged)
            .push_back(std::string(work.player.name.view()));
    }
    work.player = one_class_older(work.player);
}

// Moves to round of the season (a next season when next_season), ages the players at a new
// season, values the list again and prints the line of what changed.
void move_to(SquadWork& work, int16_t round, bool next_season, Output& out) {
    Parameters& params = work.params;
    std::vector<std::string> aged, ended;
    if (next_season) {
        work.season = wrap16(int64_t{work.season} + 1);
        age_everyone(work, aged, ended, out);
    }
    const bool section_changed = params.in_abschnitt != 1;
    params.ab_runde = round;
    params.in_abschnitt = 1;
    revalue_squad(work.valuations, work.squad, params, work.table, out);

    std::string line;
    append_format(line, "Saison %d, Ab-Runde %d", work.season, params.ab_runde);
    if (section_changed) line += ", In-Abschnitt 1";
    // One line where it fits 80 columns, else the names go on in lines of their own.
    std::vector<std::string> pieces = {line};
    append_named(pieces, "eine Altersklasse älter:"_cp, aged);
    append_named(pieces, "Laufbahn beendet:", ended);
    if (!work.squad.entries().empty()) {
        pieces.back() += ';';
        pieces.push_back(std::to_string(work.squad.entries().size()) + " Spieler neu bewertet");
    }
    pieces.back() += '.';
    out.write(wrapped_pieces(pieces, 2));
    out.write("\n");
}

}  // namespace

PlayerRecord with_age_and_level(const PlayerRecord& player, int16_t age, int16_t level) {
    PlayerRecord moved = player;
    moved.age = age;
    moved.level = level;
    const bool written =
        player.level_limit != default_level_limit(player.age, player.level, player.level);
    const bool taken = written && player.level_limit >= level && player.level_limit <= 20;
    if (!taken) moved.level_limit = default_level_limit(age, level, level);
    return moved;
}

PlayerRecord one_class_older(const PlayerRecord& player) {
    if (ends_career_by_age(player)) return player;
    return with_age_and_level(player, static_cast<int16_t>(player.age + 1), player.level);
}

bool ends_career_by_age(const PlayerRecord& player) {
    return player.age >= last_age;
}

Outcome runde_command(SquadWork& work, Output& out, std::string_view rest) {
    Parameters& params = work.params;
    Cursor cursor(rest);
    cursor.skip_space();
    if (cursor.at_end()) {
        out.print("Saison %d, Ab-Runde %d von %d, In-Abschnitt %d\n", work.season, params.ab_runde,
                  params.anzahl_runden, params.in_abschnitt);
        return Outcome::ok;
    }
    const std::size_t start = cursor.pos();
    if (cursor.take('+')) {
        cursor.skip_space();
        if (cursor.at_end()) {
            const bool next_season = params.ab_runde >= params.anzahl_runden;
            move_to(work, next_season ? int16_t{1} : static_cast<int16_t>(params.ab_runde + 1),
                    next_season, out);
            return Outcome::ok;
        }
    } else if (const auto number = cursor.read_integer()) {
        cursor.skip_space();
        if (cursor.at_end() && number->value >= 1 && number->value <= params.anzahl_runden) {
            move_to(work, static_cast<int16_t>(number->value), false, out);
            return Outcome::ok;
        }
    }
    std::string_view word = rest.substr(start);
    while (!word.empty() && scan_space.find(word.back()) != std::string_view::npos)
        word.remove_suffix(1);
    out.print("`%.*s': keine Runde von 1 bis %d (runde, runde +, runde N).\n",
              static_cast<int>(word.size()), word.data(), params.anzahl_runden);
    return Outcome::refused;
}

}  // namespace kef
