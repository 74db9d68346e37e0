/*
 * Puts a money value on a player. The NL value follows from his own record, while the two GH
 * values look up a trade table for him as he is and as he would be after advance_season, then
 * blend both by round. Both GH values are held at or above the NL value until the last trade round
 * has passed. Intermediate results go through wrap32 in a fixed order, so regrouping a calculation
 * can change the outcome for large numbers.
 */
#include "valuation/formulas.h"

#include <algorithm>

#include "text/numbers.h"

namespace kef {
namespace {

// The number of rounds of a season as a divisor; the parameter's bounds keep it at 1 or more.
int64_t season_rounds(const Parameters& params) {
    return std::max<int64_t>(params.anzahl_runden, 1);
}

// now_value at round 1 moving linearly towards next_value, by the rounds still to come.
int32_t interpolate(int32_t now_value, int32_t next_value, int16_t round, int64_t rounds) {
    // With 11 rounds in round 3, values 1100 and 2200 weigh 9 and 2: (9900 + 4400) / 11 = 1300.
    // Even the last round keeps one share of now_value.
    const int32_t now_part = wrap32(int64_t{now_value} * (rounds - round + 1));
    const int32_t next_part = wrap32(int64_t{next_value} * (round - 1));
    return static_cast<int32_t>(rounded_quotient(wrap32(int64_t{now_part} + next_part), rounds));
}

// The NL value is a floor for the GH value while a sale is still possible this season.
int32_t with_nl_floor(int32_t value, const Parameters& params, int16_t round,
                      const PlayerRecord& player) {
    if (round > params.letzter_handel) return value;
    const int32_t nl_value = nl_value_of(player);
    return nl_value > value ? nl_value : value;
}

}  // namespace

// Age -1 reads row 0, and ages above 5 share the row of age 5. Past the last column the value
// grows linearly from column 13, at every age by the last row's step from column 12 to 13, so
// level 15 adds two steps.
int32_t trade_table_value(const TradeValueTable& table, int16_t age, int16_t level) {
    const int row = std::clamp(std::min<int>(age, 5) + 1, 0, trade_table_rows - 1);
    const auto& values = table[static_cast<std::size_t>(row)];
    if (level < 0) return values[0];
    if (level < trade_table_columns) return values[static_cast<std::size_t>(level)];
    const auto& last_row = table[trade_table_rows - 1];
    const int32_t slope = wrap32(int64_t{last_row[13]} - last_row[12]);
    return wrap32(int64_t{values[13]} + wrap32(int64_t{level - 13} * slope));
}

// Each position beyond the first adds a tenth and having none takes one off: 400 becomes 480 with
// three positions, 360 with none.
void position_count_adjust(int32_t& value, const PlayerRecord& player) {
    const int count = played_position_count(player);
    if (count == 1) return;
    value = static_cast<int32_t>(rounded_quotient(wrap32(int64_t{value} * (count + 9)), 10));
}

int32_t nl_value_of(const PlayerRecord& player) {
    // Also keeps the index age + 1 below within 0 to 5.
    if (player.age >= 5 || player.age < -1) return 0;
    int32_t value =
        wrap32(int64_t{nl_base_values[static_cast<std::size_t>(player.age + 1)]} * player.level);
    if (plays_t_or_a(player)) value = wrap32(int64_t{value} * 2);
    position_count_adjust(value, player);
    value = wrap32(int64_t{value} - player.dp);
    return value > 0 ? value : 0;
}

int32_t gh_value_of(const TradeValueTable& table, const Parameters& params, int16_t round,
                    const PlayerRecord& player) {
    const int32_t now_value = trade_table_value(table, player.age, player.level);
    int32_t next_value = 0;
    // Without a next season next_value stays 0, so the value shrinks round by round.
    if (has_next_season(player)) {
        PlayerRecord next = player;
        advance_season(next);
        next_value = trade_table_value(table, next.age, next.level);
    }
    int32_t value = interpolate(now_value, next_value, round, season_rounds(params));
    if (plays_t_or_a(player)) {
        value = static_cast<int32_t>(rounded_quotient(wrap32(int64_t{value} * 17), 10));
    }
    position_count_adjust(value, player);
    // Subtracted after the factors, so dp counts in full and is not scaled.
    value = wrap32(int64_t{value} - player.dp);
    return with_nl_floor(value, params, round, player);
}

void extra_adjust(int32_t& value, const PlayerRecord& player) {
    const int64_t level = player.level;
    value = wrap32(int64_t{value} - wrap32(player.dp * level));
    value = wrap32(int64_t{value} - wrap32(player.games_blocked * level * 5));
    if (plays_t_or_a(player)) value = wrap32(int64_t{value} * 2);
    // Added after the doubling, so T and A players get the same position bonus as others.
    value = wrap32(int64_t{value} + wrap32((played_position_count(player) - 1) * level * 10));
    if (!is_established(player)) return;
    for (const Position position : all_positions) {
        const int64_t extra = extra_strength(player, position);
        if (extra == 0) continue;  // no bonus, and a quotient of 0 left out
        // Grows with the square: extra strength 3 at level 8 gives 720, and 720 / 36 adds 20.
        const int32_t bonus = wrap32(extra * extra * level * 10);
        value = wrap32(int64_t{value} + rounded_quotient(bonus, 36));
    }
}

int32_t gh_value_extra_of(const TradeValueTable& table, const Parameters& params, int16_t round,
                          const PlayerRecord& player) {
    const int64_t rounds = season_rounds(params);
    int32_t now_value = 0;
    if (is_established(player)) {
        now_value = trade_table_value(table, player.age, player.level);
    } else {
        int64_t most = 0;
        for (const Position position : all_positions) {
            most = std::max<int64_t>(most, extra_strength(player, position));
        }
        // A player not yet established is priced by his highest extra strength, in quarters of the
        // entry for age 0 and level 2.
        now_value = static_cast<int32_t>(rounded_quotient(wrap32(table[1][2] * most), 4));
    }
    extra_adjust(now_value, player);
    int32_t next_value = 0;
    if (has_next_season(player)) {
        PlayerRecord next = player;
        advance_season(next);
        // Two game slots pass in each round still to come this season.
        const int64_t blocked = next.games_blocked - 2 * (rounds - round + 1);
        // The current round counts as still to come: in round 10 of 11, 7 blocked games leave 7 -
        // 4 = 3.
        next.games_blocked = wrap16(std::max<int64_t>(blocked, 0));
        next_value = trade_table_value(table, next.age, next.level);
        extra_adjust(next_value, next);
    }
    const int32_t value =
        with_nl_floor(interpolate(now_value, next_value, round, rounds), params, round, player);
    // After the last trade round the NL floor no longer applies, so deductions could otherwise
    // leave a negative value.
    return value > 0 ? value : 0;
}

}  // namespace kef
