/*
 * Implements the rules that read and change one player record. Most answers rest on one test, a
 * strength above 5 meaning that he plays the position; the position class, default factor, level
 * at a position and extra strength build on it. The functions that change a record derive some
 * fields from others, so the order of their steps matters, and the level limit is computed after
 * age and level are set.
 */
#include "player/record.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "text/ascii.h"
#include "text/numbers.h"

namespace kef {
namespace {

// The names of the ages 0 to 10, then of age -1: as typed (in any letter case) and as shown.
constexpr std::array<std::string_view, 12> age_entry_names = {
    "nt", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x", "tt"};
// The length of "viii". It sizes the buffer in age_from_text, so a longer name in the table needs
// a larger value here.
constexpr std::size_t longest_age_name = 4;
constexpr std::array<std::string_view, 12> age_display_names = {
    "nT", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "tT"};

bool valid_age(int age) {
    return age >= -1 && age <= 10;
}

}  // namespace

int16_t age_from_text(std::string_view text) {
    // This must come before the copy loop, which would otherwise write past the end of lower.
    if (text.size() > longest_age_name) return no_age;
    std::array<char, longest_age_name> lower{};
    for (std::size_t i = 0; i < text.size(); ++i)
        lower[i] = ascii_lower(text[i]);
    const std::string_view key(lower.data(), text.size());
    const auto name = std::find(age_entry_names.begin(), age_entry_names.end(), key);
    if (name == age_entry_names.end()) return no_age;
    const auto cell = static_cast<int16_t>(name - age_entry_names.begin());
    // "tt" sits in cell 11 and becomes 10 - 11 = -1; age_text turns -1 back into cell 10 + 1 = 11.
    return cell <= 10 ? cell : static_cast<int16_t>(10 - cell);
}

std::string_view age_text(int16_t age) {
    if (!valid_age(age)) return "???";
    return age_display_names[static_cast<std::size_t>(age >= 0 ? age : 10 - age)];
}

bool plays_position(const PlayerRecord& player, Position position) {
    return player.strength[position] > 5;
}

bool plays_t_or_a(const PlayerRecord& player) {
    return plays_position(player, pos_t) || plays_position(player, pos_a);
}

int played_position_count(const PlayerRecord& player) {
    return static_cast<int>(std::count_if(all_positions.begin(), all_positions.end(),
                                          [&](Position p) { return plays_position(player, p); }));
}

std::array<int16_t, position_count> played_positions(const PlayerRecord& player) {
    std::array<int16_t, position_count> out;
    out.fill(-1);
    std::size_t next = 0;
    for (const Position position : all_positions) {
        if (plays_position(player, position)) out[next++] = position;
    }
    return out;
}

PositionClass position_class(const PlayerRecord& player) {
    if (plays_position(player, pos_t)) return PositionClass::t;
    if (plays_position(player, pos_a)) return PositionClass::a;
    return PositionClass::f;
}

// Not established means age, level and level limit all 0 and no strength of 10 or more. A level
// limit above 0 is enough to make him established.
bool is_established(const PlayerRecord& player) {
    if (player.age != 0 || player.level != 0 || player.level_limit != 0) return true;
    return std::any_of(player.strength.begin(), player.strength.end(),
                       [](int16_t s) { return s >= 10; });
}

int16_t extra_strength(const PlayerRecord& player, Position position) {
    const int16_t strength = player.strength[position];
    if (strength <= 0) return 0;
    return extra_strength_of(strength, plays_position(player, position), is_established(player));
}

// A position he could play but does not counts one level lower. At level 0 that gives -1, which
// can_play_game refuses just like a position he cannot play.
int16_t level_at_position(const PlayerRecord& player, Position position) {
    if (player.strength[position] < 0) return -1;
    if (plays_position(player, position)) return player.level;
    return wrap16(player.level - 1);
}

bool can_play_game(const PlayerRecord& player, Position position) {
    return player.games_blocked <= 0 && player.age >= 0 && level_at_position(player, position) >= 0;
}

// After a season that took level 12 down to 7 the limit is 7 + 3 = 10. From 12 to 10 it would be
// 13, so the old level 12 holds. With an old level of 10 or less the limit stops at 10.
int16_t default_level_limit(int16_t age, int16_t previous_level, int16_t level) {
    if (age <= 0) return std::max<int16_t>(level, 10);
    const int level_plus_3 = level + 3;
    if (level_plus_3 <= previous_level) return wrap16(level_plus_3);
    if (previous_level > 10) return previous_level;
    return static_cast<int16_t>(std::min(level_plus_3, 10));
}

int16_t default_percent(const PlayerRecord& player) {
    return plays_t_or_a(player) ? 200 : 100;
}

bool has_next_season(const PlayerRecord& player) {
    if (player.age == -1) return true;
    if (player.age < 0 || player.age > 10) return false;
    // The level must exceed the loss: age 3 needs at least 6. Age 10 loses 20, so no level up to
    // 20 has a next season.
    return season_level_loss[static_cast<std::size_t>(player.age)] < player.level;
}

bool below_level_limit(const PlayerRecord& player) {
    return player.level < player.level_limit;
}

// Reads strengths, age and level, so these must be set first. The present level also serves as the
// previous one, since no season has passed.
void reset_extras(PlayerRecord& player) {
    player.percent = default_percent(player);
    player.level_limit = default_level_limit(player.age, player.level, player.level);
    player.hs = 0;
    player.games_blocked = 0;
    player.dp = 0;
}

PlayerRecord player_with(const std::array<int16_t, position_count>& strength, int16_t age,
                         int16_t level) {
    PlayerRecord player;
    player.strength = strength;
    player.age = age;
    player.level = level;
    reset_extras(player);
    return player;
}

void raise_level(PlayerRecord& player) {
    player.level = wrap16(player.level + 1);
}

void advance_season(PlayerRecord& player) {
    // Saved before the loss, because the new limit depends on the level he had.
    const int16_t previous_level = player.level;
    if (player.age >= 0 && player.age <= 10) {
        player.level =
            wrap16(player.level - season_level_loss[static_cast<std::size_t>(player.age)]);
    }
    // The loss above is looked up with the old age, while the limit and strengths below use the
    // new one.
    player.age = wrap16(player.age + 1);
    player.level_limit = default_level_limit(player.age, previous_level, player.level);
    for (int16_t& strength : player.strength) {
        // Stepping from age -1 to 0 sets played positions to 10, which makes him established;
        // later steps bring them back to 6. Extra strengths up to 5 stay.
        if (strength >= 6) strength = player.age == 0 ? 10 : 6;
    }
    player.dp = 0;
}

void gain_strength(PlayerRecord& player, Position position) {
    // Taken before the strength rises, so that level 2 and limit 10 are set just once, for example
    // when 9 becomes 10.
    const bool was = is_established(player);
    player.strength[position] = wrap16(player.strength[position] + 1);
    if (!was && is_established(player)) {
        player.level = 2;
        player.level_limit = 10;
    }
}

void count_down_games_blocked(PlayerRecord& player) {
    if (player.games_blocked > 0) --player.games_blocked;
}

void count_down_hs(PlayerRecord& player) {
    if (player.hs > 0) --player.hs;
}

}  // namespace kef
