#include "squad/command_file.h"

#include <cstdio>

#include "text/output.h"

namespace kef {
namespace {

// The strengths that the run of position letters written for the player leaves: the
// positions he cannot play stay -1, the letters of the run give 6, the others 0.
struct PositionRun {
    std::string letters;
    std::array<int16_t, position_count> strength{};
};

// A T that he can play must be the first letter of the run, which then makes every position
// outside it -1; without T only A can be -1, and A counts only when it is in the run. The run
// holds the positions he plays, so that it reads as his positions.
PositionRun position_run(const PlayerRecord& player) {
    PositionRun run;
    const bool t_first = player.strength[pos_t] != -1;
    for (const Position position : all_positions) {
        const int16_t strength = player.strength[position];
        const bool in_run =
            t_first ? strength != -1 : (position == pos_a ? strength != -1 : strength > 5);
        if (in_run) run.letters.push_back(position_letters[position]);
        if (in_run) {
            run.strength[position] = 6;
        } else {
            run.strength[position] = t_first || position <= pos_a ? -1 : 0;
        }
    }
    if (run.letters.empty()) run.letters = "F";
    return run;
}

}  // namespace

std::string entry_line(const PlayerRecord& player, std::string_view name_spelling) {
    std::string line = ":";
    if (!player.name.empty()) {
        // A name never holds both quote characters: it was read between one of them.
        const char quote = player.name.view().find('\'') == std::string_view::npos ? '\'' : '"';
        line += ' ';
        line += quote;
        line += name_spelling;
        line += quote;
    }
    const PositionRun run = position_run(player);
    PlayerRecord base = player;
    base.strength = run.strength;
    append_format(line, " %s %s %d", run.letters.c_str(), std::string(age_text(player.age)).c_str(),
                  player.level);
    if (player.level_limit != default_level_limit(player.age, player.level, player.level)) {
        append_format(line, " >%d", player.level_limit);
    }
    if (player.percent != default_percent(base))
        append_format(line, " [%g]", player.percent / 100.0);
    if (player.games_blocked != 0) append_format(line, " (%d)", player.games_blocked);
    for (const Position position : all_positions) {
        const int16_t strength = player.strength[position];
        if (strength != run.strength[position] && strength >= 0) {
            append_format(line, ", %d*%c", strength, position_letters[position]);
        }
    }
    if (player.dp != 0) append_format(line, ", %d DP", player.dp);
    if (player.hs != 0) append_format(line, ", %d HS", player.hs);
    return line;
}

std::string wert_words(const WertOptions& options) {
    std::string words;
    if (options.train_until_age != age_not_given) {
        append_format(words, "%d", options.train_until_age);
        if (options.sell_at_age != age_not_given) append_format(words, " %d", options.sell_at_age);
    } else if (options.sell_at_age != age_not_given) {
        words = "-v";
    }
    return words;
}

std::string wert_line(std::string_view words) {
    std::string line = "wert";
    if (!words.empty()) {
        line += ' ';
        line += words;
    }
    return line + " -h";
}

std::string squad_command_file(const std::vector<SquadEntry>& rows, bool utf8) {
    std::string text;
    append_format(text, "# Kader von kef: %zu Spieler\n", rows.size());
    for (const SquadEntry& row : rows) {
        text += utf8 ? entry_line(row.player(), row.name_typed())
                     : entry_line(row.player(), row.name());
        text += '\n';
        text += wert_line(row.wert_words());
        text += '\n';
    }
    return text;
}

}  // namespace kef
