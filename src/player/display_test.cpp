/*
 * Compares the one-line player forms with literal expected texts. Two builders return a fresh
 * record per call, and the full-form cases change a few fields of a copy, so each expected text
 * shows what those fields add or leave out. The compact form and the label width are tested on
 * plain strings, without a record.
 */
#include "player/display.h"

#include <gtest/gtest.h>

namespace kef {
namespace {

PlayerRecord meier() {  // : 'Meier' M iii 5
    PlayerRecord player;
    player.name.set("Meier");
    player.strength = {-1, -1, 0, 6, 0};
    player.age = 3;
    player.level = 5;
    // Has to equal the default limit for age 3 and level 5, or " >8" would appear in each text
    // built on this record.
    player.level_limit = 8;
    return player;
}

PlayerRecord huber() {  // : 'Huber' TA nt 4 >12, [1.5], (2), 3*V, 2 DP, 1 HS
    PlayerRecord player;
    // With V at -1 the entry's 3*V is refused, so no strength shows in the display.
    player.strength = {6, 6, -1, -1, -1};
    player.age = 0;
    player.level = 4;
    player.percent = 150;
    player.level_limit = 12;
    player.games_blocked = 2;
    player.dp = 2;
    player.hs = 1;
    return player;
}

TEST(Display, FullForm) {
    PlayerRecord fresh_m;
    fresh_m.strength[pos_m] = 8;
    PlayerRecord established_m = meier();
    established_m.strength[pos_m] = 8;
    PlayerRecord m_at_200 = meier();
    m_at_200.percent = 200;
    PlayerRecord t_at_200 = meier();
    // Playing T makes 200 the default percent, so no factor is shown, while the same 200 on an M
    // player gives [2].
    t_at_200.strength[pos_t] = 6;
    t_at_200.percent = 200;
    PlayerRecord extras = meier();
    extras.strength[pos_v] = 3;
    extras.strength[pos_s] = 1;
    extras.games_blocked = 1;
    PlayerRecord factors = meier();
    factors.percent = -100;

    const std::pair<PlayerRecord, const char*> cases[] = {
        {PlayerRecord{}, "F nT 0 >0"},
        {meier(), "M III 5"},
        {huber(), "TA nT 4 >12 [1.5] (2), 2 DP, 1 HS"},
        {fresh_m, "M nT 0 >0, 2*M"},
        {established_m, "M III 5"},
        {m_at_200, "M III 5 [2]"},
        {t_at_200, "TM III 5"},
        {extras, "M III 5 (1), 3*V, 1*S"},
        {factors, "M III 5 [-1]"},
    };
    for (const auto& [player, text] : cases)
        EXPECT_EQ(text, player_display(player)) << text;
}

TEST(Display, ShortFormAndCut) {
    EXPECT_EQ("TA nT 4", player_display_short(huber()));
    // The full "TA nT 4" has 7 characters; a cut at 6 drops the level and keeps the blank before
    // it.
    EXPECT_EQ("TA nT ", player_display(huber(), 6));
}

TEST(Display, ReportLabelWidth) {
    EXPECT_EQ(8, report_label_width("", "M III 5"));
    EXPECT_EQ(16, report_label_width("Meier", "M III 5"));
    // A name of exactly 8 characters tabs on to column 16: (8 / 8 + 1) * 8 + 10 = 26.
    EXPECT_EQ(26, report_label_width("12345678", "1234567890"));
}

// The compact display ends before the first extra that is no level limit, and never inside an
// entry: "VM I 6, 2*S" becomes "VM I 6", not "VM I 6,".
TEST(PlayerDisplay, CompactKeepsPositionsAgeLevelAndTheLimit) {
    const std::pair<const char*, const char*> cases[] = {
        {"M III 5", "M III 5"},
        {"VM I 6, 2*S", "VM I 6"},
        {"TA nT 4 >12 [1.5] (2), 2 DP, 1 HS", "TA nT 4 >12"},
        {"M nT 0 >0, 2*M", "M nT 0 >0"},
        {"M nT 0 [10]", "M nT 0"},
        {"F nT 0 >0", "F nT 0 >0"},
        {"VMS tT 9 >20 [10] (3)", "VMS tT 9 >20"},
    };
    for (const auto& [display, compact] : cases)
        EXPECT_EQ(compact, compact_display(display)) << display;
}

}  // namespace
}  // namespace kef
