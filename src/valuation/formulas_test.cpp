/*
 * The tests pin the rounding rule, the table lookup and the NL, basic GH and extended GH values to
 * amounts worked out by hand. They build players from five position strengths, an age and a level,
 * then set dp, blocked games or the level limit where a case needs them. Expected amounts rest on
 * the built-in trade table and, unless a test changes them, on the default parameters, which act
 * here as 11 rounds with trading open through round 7. Changing either moves many expectations at
 * once.
 */
#include "valuation/formulas.h"

#include <gtest/gtest.h>

namespace kef {
namespace {

const TradeValueTable& table = builtin_trade_value_table;

TEST(RoundedQuotient, RoundsHalvesAwayFromZeroBySignOfTruncatedQuotient) {
    struct Case {
        int64_t x, d, expected;
    };
    // At -149 the truncated quotient is -1, so 50 is subtracted: -199 / 100 = -1. At -99 it is 0,
    // so 50 is added and -49 / 100 gives 0.
    for (const Case& c : {Case{150, 100, 2}, Case{149, 100, 1}, Case{-149, 100, -1},
                          Case{-150, 100, -2}, Case{-99, 100, 0}, Case{-50, 100, 0},
                          Case{-60, 100, 0}, Case{1125, 10, 113}, Case{7, 1, 7}}) {
        EXPECT_EQ(c.expected, rounded_quotient(c.x, c.d)) << c.x << " / " << c.d;
    }
}

TEST(TradeTableValue, ReadsRowByAgeAndExtrapolatesWithSlopeOfAgeV) {
    EXPECT_EQ(9900, trade_table_value(table, 0, 15));   // 8700 + 2 * (3300 - 2700)
    EXPECT_EQ(9400, trade_table_value(table, -1, 14));  // row "tt", slope of row v
    EXPECT_EQ(0, trade_table_value(table, 7, 0));
    EXPECT_EQ(3300, trade_table_value(table, 10, 13));
    EXPECT_EQ(5100, trade_table_value(table, 1, 13));
    EXPECT_EQ(600, trade_table_value(table, 1, 5));
}

TEST(TradeTableValue, AgesAndLevelsOutsideTheirRangesStayInsideTheTable) {
    EXPECT_EQ(200, trade_table_value(table, -7, 0));
    EXPECT_EQ(150, trade_table_value(table, 0, -3));
    // A level far beyond the table goes on with the slope.
    EXPECT_EQ(3300 + 32754 * 600, trade_table_value(table, 5, 32767));
}

TEST(NlValue, FollowsAgeLevelPositionsAndDp) {
    EXPECT_EQ(720, nl_value_of(player_with({6, -1, 0, 0, 0}, -1, 3)));  // 120 * 3 * 2
    // No strength here counts as a played position, so the factor is 9 / 10; a single 6 in the
    // next case restores the full 400.
    EXPECT_EQ(360, nl_value_of(player_with({-1, -1, 0, 0, 0}, 1, 5)));  // 400 * 9 / 10
    EXPECT_EQ(400, nl_value_of(player_with({-1, -1, 0, 6, 0}, 1, 5)));
    EXPECT_EQ(440, nl_value_of(player_with({-1, -1, 6, 6, 0}, 1, 5)));  // 400 * 11 / 10
    // Five played positions and level 20 would make any nonzero base show up.
    for (int16_t age = 5; age <= 10; ++age) {
        EXPECT_EQ(0, nl_value_of(player_with({6, 6, 6, 6, 6}, age, 20))) << age;
    }
    PlayerRecord with_dp = player_with({-1, -1, 0, 6, 0}, 1, 5);
    with_dp.dp = 150;
    EXPECT_EQ(250, nl_value_of(with_dp));
    with_dp.dp = 500;
    EXPECT_EQ(0, nl_value_of(with_dp));
    // Age -4 lies below the base values and must give 0, not an element before the array.
    EXPECT_EQ(0, nl_value_of(player_with({6, -1, 0, 0, 0}, -4, 3)));
}

TEST(GhValue, InterpolatesTowardsNextSeasonWithNlFloorWhileTradingIsOpen) {
    const PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 1, 5);  // next: ii 3, value 190
    const Parameters params;
    struct Case {
        int16_t round;
        int32_t expected;
    };
    // Round 7 blends to 4140 / 11 = 376 and is lifted to the NL value 400. Round 8 gives 3730 / 11
    // = 339 and stays below 400, because trading has closed.
    for (const Case& c : {Case{1, 600}, Case{6, 414}, Case{7, 400}, Case{8, 339}}) {
        EXPECT_EQ(c.expected, gh_value_of(table, params, c.round, player)) << c.round;
    }
}

TEST(GhValue, ScalesForTOrAAndPositionsAndMayTurnNegative) {
    Parameters params;
    PlayerRecord player = player_with({6, 6, -1, -1, -1}, 3, 5);  // next: iv 0, value 0
    // 330 * 17 / 10 = 561, * 11 / 10 = 617 (rounded); NL 40 * 5 * 2 * 11 / 10 = 440.
    EXPECT_EQ(617, gh_value_of(table, params, 1, player));
    player.dp = 900;
    // The blend gives 150, scaled to 255 and then 281; less 900 that is -619, which the floor
    // lifts to 0.
    EXPECT_EQ(0, gh_value_of(table, params, 7, player));  // the NL value floors at 0
    // Round 8: 330 * 4 / 11 = 120, * 17 / 10 = 204, * 11 / 10 = 224, less 900.
    EXPECT_EQ(-676, gh_value_of(table, params, 8, player));
}

TEST(GhValue, PlayerWithoutNextSeasonInterpolatesTowardsZero) {
    // Age 10 has no next season and reads the shared row of the oldest ages, where level 12 is
    // worth 2700.
    const PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 10, 12);
    const Parameters params;
    EXPECT_EQ(2700, gh_value_of(table, params, 1, player));
    EXPECT_EQ(1473, gh_value_of(table, params, 6, player));  // 2700 * 6 / 11
}

TEST(GhValue, RoundBeyondTheSeasonIsAppliedUnchanged) {
    Parameters params;
    // Round 8 of 5 gives this season the weight -2, showing that the round is not clamped to the
    // season.
    params.anzahl_runden = 5;
    const PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 1, 5);
    // (600 * -2 + 190 * 7) / 5 = 26; trading is closed at round 8.
    EXPECT_EQ(26, gh_value_of(table, params, 8, player));
}

TEST(GhValueExtra, EstablishedPlayerAdjustsBothTableValues) {
    const Parameters params;
    PlayerRecord player = player_with({6, 6, 3, 0, -1}, 3, 5);
    player.dp = 2;
    player.games_blocked = 1;
    // Now: 330 - 2 * 5 - 1 * 5 * 5 = 295, * 2 = 590, + 1 * 5 * 10 = 640, + 3 * 3 * 5 * 10 / 36
    // (13) = 653. Next season: iv 0, value 0. NL value 438 is the floor at round 6.
    EXPECT_EQ(653, gh_value_extra_of(table, params, 1, player));
    // The blend alone is 653 * 6 / 11 = 356. The NL value is 440 less 2, since there the dp are
    // not multiplied by the level.
    EXPECT_EQ(438, gh_value_extra_of(table, params, 6, player));
    EXPECT_EQ(237, gh_value_extra_of(table, params, 8, player));  // 653 * 4 / 11
}

TEST(GhValueExtra, NextSeasonCountsOnlyTheGamesBlockedAfterThisSeason) {
    const Parameters params;
    PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 1, 8);  // next: ii 6, value 750
    player.games_blocked = 30;
    // Now: 2100 - 30 * 8 * 5 = 900. Next at round 4: 30 - 2 * 8 = 14 games, 750 - 14 * 6 * 5
    // = 330. (900 * 8 + 330 * 3) / 11 = 745.
    EXPECT_EQ(745, gh_value_extra_of(table, params, 4, player));
}

TEST(GhValueExtra, PlayerNotYetEstablishedIsValuedFromAgeNtLevelTwo) {
    const Parameters params;
    PlayerRecord player = player_with({-1, -1, 3, 8, 0}, 0, 0);
    player.level_limit = 0;
    // Stops the test if the player would take the ordinary table lookup instead of the valuation
    // by strength.
    ASSERT_FALSE(is_established(player));
    // The largest extra strength is 3 (V; M shows 8 - 6 = 2): 700 * 3 / 4 = 525. Level 0 has
    // no next season, so the value falls towards 0.
    EXPECT_EQ(525, gh_value_extra_of(table, params, 1, player));
    EXPECT_EQ(286, gh_value_extra_of(table, params, 6, player));
}

TEST(GhValueExtra, NeverNegative) {
    const Parameters params;
    PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 7, 5);
    // At level 5 the dp cost 5000, and at round 1 the next season has no weight that could offset
    // this.
    player.dp = 1000;
    EXPECT_EQ(0, gh_value_extra_of(table, params, 1, player));
}

TEST(ExtraAdjust, FormsItsProductsInThirtyTwoBits) {
    // One played position at strength 6 brings neither a position correction nor a side bonus, so
    // the dp deduction stands alone.
    PlayerRecord player = player_with({-1, -1, 0, 6, 0}, 3, 20);
    player.dp = 3000;  // 3000 * 20 leaves 16 bits
    int32_t value = 0;
    extra_adjust(value, player);
    EXPECT_EQ(-60000, value);
}

TEST(ExtraAdjust, PositionCountAndSideStrengths) {
    PlayerRecord player = player_with({-1, -1, 5, 6, 1}, 4, 6);
    int32_t value = 100;
    extra_adjust(value, player);
    // Side strengths 5 (V) and 1 (S): 25 * 6 * 10 / 36 = 42, 1 * 6 * 10 / 36 = 2.
    EXPECT_EQ(144, value);
    PlayerRecord none = player_with({-1, -1, 0, 0, 0}, 4, 6);
    value = 100;
    extra_adjust(value, none);
    EXPECT_EQ(40, value);  // no played position loses 10 * level
}

}  // namespace
}  // namespace kef
