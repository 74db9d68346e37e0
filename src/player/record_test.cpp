/*
 * Checks the age names and the career rules on small records built by hand, with expected numbers
 * worked out from the thresholds 6 and 10 and the loss table. A plain PlayerRecord stands for a
 * beginner who is not established, and established_with supplies the opposite case. Several tests
 * change one record step by step, so their expectations depend on the order of the lines.
 */
#include "player/record.h"

#include <gtest/gtest.h>

namespace kef {
namespace {

TEST(AgeText, FromText) {
    // "iiii" is short enough to reach the search and fails there, while "viiii" is already turned
    // away by its length.
    const std::pair<const char*, int16_t> cases[] = {
        {"TT", -1}, {"tt", -1}, {"Nt", 0},    {"i", 1},  {"viii", 8},   {"VIII", 8}, {"x", 10},
        {"", 11},   {"xi", 11}, {"iiii", 11}, {"t", 11}, {"viiii", 11}, {"ab", 11},
    };
    for (const auto& [text, age] : cases)
        EXPECT_EQ(age, age_from_text(text)) << text;
}

TEST(AgeText, DisplayNames) {
    EXPECT_EQ("tT", age_text(-1));
    EXPECT_EQ("nT", age_text(0));
    EXPECT_EQ("VIII", age_text(8));
    EXPECT_EQ("X", age_text(10));
    EXPECT_EQ("???", age_text(-2));
    // Without the range check 11 would select the last cell and show "tT".
    EXPECT_EQ("???", age_text(11));
}

TEST(Rules, DefaultLevelLimit) {
    struct Case {
        int16_t age, previous, level, limit;
    };
    // The rows reach each way out of the rule. {5, 9, 4} gives 4 + 3 = 7, which is within the old
    // level 9; {2, 11, 9} gives 12, so the old level 11 stands; {2, 9, 7} gives exactly the cap of
    // 10.
    const Case cases[] = {{0, 12, 12, 12}, {0, 5, 5, 10},   {3, 8, 8, 10},
                          {3, 5, 5, 8},    {3, 12, 12, 12}, {5, 9, 4, 7},
                          {2, 11, 9, 11},  {2, 9, 7, 10},   {-1, 3, 3, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.limit, default_level_limit(c.age, c.previous, c.level))
            << c.age << " " << c.previous << " " << c.level;
    }
}

// Age 3 alone makes the record established, whatever strength_m is. T and A keep their default -1,
// which the tests use as positions he cannot play.
PlayerRecord established_with(int16_t strength_m) {
    PlayerRecord player;
    player.age = 3;
    player.level = 5;
    player.strength[pos_m] = strength_m;
    return player;
}

TEST(Rules, ExtraStrengthAndLevelAtPosition) {
    PlayerRecord fresh;  // "nt", level 0, limit 0: not established
    // High enough to play M but below 10, so the record stays not established and 8 - 6 = 2 is
    // extra.
    fresh.strength[pos_m] = 8;
    EXPECT_FALSE(is_established(fresh));
    EXPECT_EQ(2, extra_strength(fresh, pos_m));
    EXPECT_EQ(0, extra_strength(established_with(8), pos_m));
    EXPECT_EQ(3, extra_strength(established_with(3), pos_m));
    EXPECT_EQ(0, extra_strength(fresh, pos_t));  // strength -1

    const PlayerRecord player = established_with(0);
    EXPECT_EQ(4, level_at_position(player, pos_m));
    EXPECT_EQ(-1, level_at_position(player, pos_t));
    EXPECT_EQ(5, level_at_position(established_with(6), pos_m));
}

TEST(Rules, CanPlayGame) {
    PlayerRecord player = established_with(6);
    EXPECT_TRUE(can_play_game(player, pos_m));
    EXPECT_FALSE(can_play_game(player, pos_t));
    player.games_blocked = 1;
    EXPECT_FALSE(can_play_game(player, pos_m));
    // The block is lifted again so that the last refusal can come only from the age.
    player.games_blocked = 0;
    player.age = -1;
    EXPECT_FALSE(can_play_game(player, pos_m));
}

TEST(Rules, PositionsPlayed) {
    PlayerRecord player;
    player.strength[pos_a] = 6;
    EXPECT_EQ(PositionClass::a, position_class(player));
    EXPECT_EQ(1, played_position_count(player));
    const auto played = played_positions(player);
    EXPECT_EQ(1, played[0]);
    EXPECT_EQ(-1, played[1]);
    // A stays at 6, so this shows that T wins when he plays both.
    player.strength[pos_t] = 7;
    EXPECT_EQ(PositionClass::t, position_class(player));
    EXPECT_TRUE(plays_t_or_a(player));
    EXPECT_EQ(200, default_percent(player));
    // The default strengths reach 6 nowhere, which leaves F as the remaining class.
    EXPECT_EQ(PositionClass::f, position_class(PlayerRecord{}));
}

// Age -1 has no entry in the loss table, so level 4 survives the step. Arriving at age 0 lifts the
// played strength to 10 instead of cutting it to 6.
TEST(Rules, AdvanceSeasonFromTt) {
    PlayerRecord player;
    player.age = -1;
    player.level = 4;
    player.strength[pos_m] = 6;
    player.dp = 3;
    advance_season(player);
    EXPECT_EQ(0, player.age);
    EXPECT_EQ(4, player.level);
    EXPECT_EQ(10, player.level_limit);
    EXPECT_EQ(10, player.strength[pos_m]);
    EXPECT_EQ(0, player.dp);
}

TEST(Rules, AdvanceSeasonLosesLevel) {
    PlayerRecord player;
    player.age = 3;
    player.level = 9;
    player.level_limit = 12;
    player.strength = {-1, 12, 3, 6, 0};
    // Age 3 costs 5 levels, 9 - 5 = 4, and the new limit is 4 + 3 = 7; the stored limit 12 has no
    // influence. Strength 12 falls to 6, while 3 is below the playing threshold and stays.
    advance_season(player);
    EXPECT_EQ(4, player.age);
    EXPECT_EQ(4, player.level);
    EXPECT_EQ(7, player.level_limit);
    const std::array<int16_t, 5> strengths = {-1, 6, 3, 6, 0};
    EXPECT_EQ(strengths, player.strength);
}

TEST(Rules, HasNextSeason) {
    PlayerRecord player;
    player.age = -1;
    player.level = 0;
    EXPECT_TRUE(has_next_season(player));
    player.age = 10;
    // The loss at age 10 is 20, and the level must be greater than the loss, so no level up to 20
    // leads on.
    for (int16_t level = 0; level <= 20; ++level) {
        player.level = level;
        EXPECT_FALSE(has_next_season(player)) << level;
    }
    player.age = 1;
    // Age 1 costs 2 levels: level 2 would leave nothing, level 3 leaves 1.
    player.level = 2;
    EXPECT_FALSE(has_next_season(player));
    player.level = 3;
    EXPECT_TRUE(has_next_season(player));
}

TEST(Rules, GainStrengthEstablishesAtTen) {
    PlayerRecord player;
    player.strength[pos_v] = 9;
    gain_strength(player, pos_v);
    EXPECT_EQ(10, player.strength[pos_v]);
    EXPECT_EQ(2, player.level);
    EXPECT_EQ(10, player.level_limit);
    // Set away from 2 so that a second start at level 2 would show.
    player.level = 5;
    gain_strength(player, pos_v);
    EXPECT_EQ(11, player.strength[pos_v]);
    EXPECT_EQ(5, player.level);
}

TEST(Rules, CountDownsStopAtZero) {
    PlayerRecord player;
    player.games_blocked = 1;
    player.hs = 1;
    // The first round brings both counters to 0, and the second must leave them there.
    for (int i = 0; i < 2; ++i) {
        count_down_games_blocked(player);
        count_down_hs(player);
    }
    EXPECT_EQ(0, player.games_blocked);
    EXPECT_EQ(0, player.hs);
}

}  // namespace
}  // namespace kef
