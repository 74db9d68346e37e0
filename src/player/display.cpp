#include "player/display.h"

#include <algorithm>

#include "text/output.h"
#include "text/output_buffer.h"

namespace kef {
namespace {

std::string cut(std::string text, std::size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}

void append_positions_age_level(std::string& out, const PlayerRecord& player) {
    for (const Position position : all_positions) {
        if (plays_position(player, position)) out += position_letters[position];
    }
    if (played_position_count(player) == 0) out += 'F';
    out += ' ';
    out += age_text(player.age);
    out += ' ';
    append_integer(out, player.level);
}

}  // namespace

std::string player_display(const PlayerRecord& player, std::size_t limit) {
    std::string out;
    append_positions_age_level(out, player);
    if (player.level_limit != default_level_limit(player.age, player.level, player.level)) {
        out += " >";
        append_integer(out, player.level_limit);
    }
    if (player.percent != default_percent(player))
        append_format(out, " [%g]", player.percent / 100.0);
    if (player.games_blocked != 0) {
        out += " (";
        append_integer(out, player.games_blocked);
        out += ')';
    }
    for (const Position position : all_positions) {
        const int16_t extra = extra_strength(player, position);
        if (extra == 0) continue;
        out += ", ";
        append_integer(out, extra);
        out += '*';
        out += position_letters[position];
    }
    if (player.dp != 0) {
        out += ", ";
        append_integer(out, player.dp);
        out += " DP";
    }
    if (player.hs != 0) {
        out += ", ";
        append_integer(out, player.hs);
        out += " HS";
    }
    return cut(std::move(out), limit);
}

std::string player_display_short(const PlayerRecord& player, std::size_t limit) {
    std::string out;
    append_positions_age_level(out, player);
    return cut(std::move(out), limit);
}

uint16_t report_label_width(std::string_view name, std::string_view display) {
    std::size_t width = name.empty() ? 0 : (name.size() / 8 + 1) * 8;
    width += display.size() < 8 ? 8 : display.size();
    return static_cast<uint16_t>(width);
}

std::string compact_display(std::string_view display) {
    // The display is "positions age level", then " >limit" when it is shown, then the other
    // extras; the first of these that follows the level begins with a blank or a comma.
    std::size_t end = 0;
    for (int word = 0; word < 3 && end != std::string_view::npos; ++word)
        end = display.find_first_of(" ,", word == 0 ? 0 : end + 1);
    if (end == std::string_view::npos) return std::string(display);
    if (display.substr(end).starts_with(" >")) end = display.find_first_of(" ,", end + 1);
    return std::string(display.substr(0, end));
}

}  // namespace kef
