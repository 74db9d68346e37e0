#include "valuation/valuation.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "valuation/career_internal.h"
#include "valuation/short_model.h"

namespace kef {
namespace {

// Players of every position class and age, with levels, limits, factors and extras drawn from
// a fixed sequence, and the players at the limits of their fields.
std::vector<PlayerRecord> sample_players() {
    std::vector<PlayerRecord> players = players_at_the_limits();
    std::mt19937 draw(31);
    const std::array<std::array<int16_t, 5>, 6> strengths = {{{6, -1, 0, 0, 0},
                                                              {-1, 6, 0, 0, 0},
                                                              {-1, -1, 0, 6, 0},
                                                              {-1, -1, 6, 6, 6},
                                                              {6, 6, 0, 0, 0},
                                                              {-1, -1, 0, 0, 3}}};
    for (int i = 0; i < 300; ++i) {
        PlayerRecord player = player_with(strengths[draw() % strengths.size()],
                                          static_cast<int16_t>(static_cast<int>(draw() % 12) - 1),
                                          static_cast<int16_t>(draw() % 17));
        if (draw() % 4 == 0) player.level_limit = static_cast<int16_t>(draw() % 21);
        if (draw() % 4 == 0) player.percent = static_cast<int16_t>(50 * (draw() % 5));
        if (draw() % 5 == 0) player.games_blocked = static_cast<int16_t>(draw() % 9);
        if (draw() % 5 == 0) player.hs = static_cast<int16_t>(draw() % 20);
        if (draw() % 5 == 0) player.dp = static_cast<int16_t>(draw() % 40);
        players.push_back(player);
    }
    return players;
}

std::vector<Parameters> sample_parameters() {
    std::vector<Parameters> sets = parameters_at_the_limits();
    sets.push_back(short_model());
    Parameters p;
    p.anzahl_runden = 3;
    p.letzter_handel = 2;
    p.ab_runde = 2;
    p.in_abschnitt = 2;
    sets.push_back(p);
    p = Parameters{};
    p.geduld = 90;
    p.ab_runde = 7;
    p.in_abschnitt = 3;
    p.twp_wert = all_rounds_long(60);
    sets.push_back(p);
    p = Parameters{};
    p.geduld = 150;
    p.ab_runde = 9;
    p.him_halbe_swp = 12.5;
    sets.push_back(p);
    return sets;
}

// The searches on lines choose what the searches on records choose, for every player,
// parameter set and dictated course; one simulation serves every player of a set.
TEST(LineSearches, ChooseTheCourseOfTheRecordSearches) {
    const std::vector<PlayerRecord> players = sample_players();
    const std::pair<int16_t, int16_t> courses[] = {
        {never_trained, age_not_given},
        {never_trained, no_sale},
        {2, age_not_given},
        {3, 5},
        {4, 2},
        {10, no_sale},
        {-1, 0},
        {32767, 11},
        {never_trained, 1},
    };
    for (const Parameters& params : sample_parameters()) {
        Simulation simulation(params);
        for (const PlayerRecord& player : players) {
            ASSERT_EQ(line_of(optimize_career(params, player)), optimize_line(simulation, player));
            for (const auto& [train, sell] : courses) {
                ASSERT_EQ(line_of(dictated_career(params, player, train, sell)),
                          dictated_line(simulation, player, train, sell))
                    << train << " " << sell;
            }
        }
    }
}

// A cache kept across valuations gives what a fresh valuation gives, also when the parameters
// change between them and back; with or without the tables of its seasons.
TEST(ValueCache, GivesWhatAFreshValuationGives) {
    const std::vector<PlayerRecord> players = sample_players();
    const std::vector<Parameters> sets = sample_parameters();
    ValuationCache cache;
    WertOptions tables;
    tables.round_table = true;
    int turn = 0;
    for (const PlayerRecord& player : players) {
        const Parameters& params = sets[static_cast<std::size_t>(turn++ / 7) % sets.size()];
        const WertResult fresh = value_player(params, builtin_trade_value_table, player);
        const WertResult cached = value_player(cache, params, builtin_trade_value_table, player);
        EXPECT_EQ(fresh.summary, cached.summary);
        EXPECT_EQ(fresh.nl_value, cached.nl_value);
        EXPECT_EQ(fresh.gh_value, cached.gh_value);
        EXPECT_EQ(fresh.trained_age, cached.trained_age);
        EXPECT_EQ(fresh.sale_age, cached.sale_age);
        EXPECT_EQ(fresh.end_player, cached.end_player);
        const WertResult with_tables =
            value_player(cache, params, builtin_trade_value_table, player, tables);
        ASSERT_TRUE(with_tables.course);
        EXPECT_EQ(optimize_career(params, player), *with_tables.course);
        EXPECT_EQ(fresh.summary, with_tables.summary);
        EXPECT_EQ(fresh.end_player, with_tables.end_player);
    }
}

// The cache keeps the course of a player it valued: one alike in everything but his name gets
// it under his own name, one that differs in any field, or in the course dictated, is valued
// anew. Each change below alters the valuation of the player it changes (the test checks that
// too), and each pair is valued in both orders.
TEST(ValueCache, KeepsACourseOnlyForAPlayerAlikeButForHisName) {
    PlayerRecord young = player_with({-1, -1, 0, 6, 0}, 1, 5);
    young.name.set("Erster");
    using Change = void (*)(PlayerRecord&);
    const Change changes[] = {
        [](PlayerRecord& p) { p.name.set("Zweiter"); },  // the course kept
        [](PlayerRecord& p) { p.age = 2; },
        [](PlayerRecord& p) { p.level = 7; },
        [](PlayerRecord& p) { p.strength[0] = 2; },
        [](PlayerRecord& p) { p.strength[1] = 3; },
        [](PlayerRecord& p) { p.strength[2] = 6; },
        [](PlayerRecord& p) { p.strength[3] = 9; },
        [](PlayerRecord& p) { p.strength[4] = 4; },
        [](PlayerRecord& p) { p.percent = 50; },
        [](PlayerRecord& p) { p.level_limit = 6; },
        [](PlayerRecord& p) { p.dp = 30; },
        [](PlayerRecord& p) { p.games_blocked = 6; },
        [](PlayerRecord& p) { p.hs = 15; },
    };
    WertOptions dictated;
    dictated.train_until_age = 3;
    dictated.sell_at_age = 4;
    WertOptions sold_later = dictated;
    sold_later.sell_at_age = 7;
    WertOptions trained_less = dictated;
    trained_less.train_until_age = 1;
    const Parameters params;
    const auto fresh = [&](const PlayerRecord& player, const WertOptions& options) {
        return value_player(params, builtin_trade_value_table, player, options);
    };
    const auto expect_fresh = [&](ValuationCache& cache, const PlayerRecord& player,
                                  const WertOptions& options) {
        const WertResult expected = fresh(player, options);
        const WertResult cached =
            value_player(cache, params, builtin_trade_value_table, player, options);
        EXPECT_EQ(expected.summary, cached.summary);
        EXPECT_EQ(expected.trained_age, cached.trained_age);
        EXPECT_EQ(expected.sale_age, cached.sale_age);
        EXPECT_EQ(expected.end_player, cached.end_player);
        EXPECT_EQ(expected.end_player.name.view(), player.name.view());
    };
    EXPECT_NE(fresh(young, dictated).summary, fresh(young, sold_later).summary);
    EXPECT_NE(fresh(young, dictated).summary, fresh(young, trained_less).summary);
    for (const Change change : changes) {
        PlayerRecord other = young;
        change(other);
        // What the course of each comes to: the totals and the player at its end.
        const auto course = [&](const PlayerRecord& player) {
            const WertResult valued = fresh(player, {});
            return std::pair(valued.summary, valued.end_player);
        };
        if (other.name == young.name) {
            EXPECT_NE(course(young), course(other)) << "a change that changes nothing";
        }
        for (const bool base_first : {true, false}) {
            ValuationCache cache;
            for (const WertOptions& options : {WertOptions{}, dictated, sold_later, trained_less}) {
                expect_fresh(cache, base_first ? young : other, options);
                expect_fresh(cache, base_first ? other : young, options);
            }
        }
    }
}

// New parameters leave none of the courses found under the ones before: the same players
// valued under each set in turn, back and forth, get what a fresh valuation gives them.
TEST(ValueCache, ForgetsItsCoursesWhenTheParametersChange) {
    const std::vector<PlayerRecord> players = sample_players();
    const std::vector<Parameters> sets = sample_parameters();
    ValuationCache cache;
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t set = 0; set < sets.size(); ++set) {
            const Parameters& params = sets[pass == 1 ? sets.size() - 1 - set : set];
            for (std::size_t i = 0; i < players.size(); i += 37) {
                const WertResult fresh =
                    value_player(params, builtin_trade_value_table, players[i]);
                const WertResult cached =
                    value_player(cache, params, builtin_trade_value_table, players[i]);
                ASSERT_EQ(fresh.summary, cached.summary);
                ASSERT_EQ(fresh.end_player, cached.end_player);
            }
        }
    }
}

}  // namespace
}  // namespace kef
