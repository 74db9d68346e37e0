#include "squad/runde.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "player/display.h"
#include "player/entry.h"
#include "squad/command_file.h"
#include "squad/revalue.h"
#include "testing/capture.h"
#include "testing/quiet.h"

namespace kef {
namespace {

// A squad and the run state around it, as the shell hands them to `runde`.
struct Week {
    SquadList squad;
    PlayerRecord player;
    TypedName typed;
    bool passed_over = false;
    Parameters params;
    TradeValueTable table = builtin_trade_value_table;
    int16_t season = 1;
    ValuationCache valuations;

    SquadWork work() {
        return {squad, player, typed, passed_over, params, table, season, valuations};
    }
    std::string runde(std::string_view rest) {
        return capture_output([&](Output& out) {
            SquadWork w = work();
            runde_command(w, out, rest);
        });
    }
};

PlayerRecord entered(std::string_view line) {
    PlayerRecord player;
    AutoNameCounters names;
    enter_quietly(player, names, 1, line);
    return player;
}

SquadEntry valued(const PlayerRecord& player, const std::string& words, const Week& week) {
    SquadEntry row =
        squad_entry_of(player, value_with_words(player, words, week.params, week.table));
    row.set_wert_words(words);
    return row;
}

TEST(Runde, ShowsMovesAndRefuses) {
    Week week;
    week.params.anzahl_runden = 3;
    week.params.in_abschnitt = 2;
    week.squad = SquadList({valued(entered("'Keller' T iv 9"), "", week)});
    struct Case {
        const char* rest;
        const char* printed;
    };
    const Case cases[] = {
        {"", "Saison 1, Ab-Runde 1 von 3, In-Abschnitt 2\n"},
        {" + ", "Saison 1, Ab-Runde 2, In-Abschnitt 1; 1 Spieler neu bewertet.\n"},
        {"3", "Saison 1, Ab-Runde 3; 1 Spieler neu bewertet.\n"},
        {"4", "`4': keine Runde von 1 bis 3 (runde, runde +, runde N).\n"},
        {"0", "`0': keine Runde von 1 bis 3 (runde, runde +, runde N).\n"},
        {"+ 1", "`+ 1': keine Runde von 1 bis 3 (runde, runde +, runde N).\n"},
        {"vor", "`vor': keine Runde von 1 bis 3 (runde, runde +, runde N).\n"},
        {"+",
         "Saison 2, Ab-Runde 1; eine Altersklasse \x84lter: Keller; 1 Spieler neu "
         "bewertet.\n"},
        {"2", "Saison 2, Ab-Runde 2; 1 Spieler neu bewertet.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.printed, week.runde(c.rest)) << c.rest;
    EXPECT_EQ(2, week.params.ab_runde);
    EXPECT_EQ(5, week.squad.entries().front().player().age);
}

// A player at age x ends his career at the season's change: his row leaves the list, the
// others age, and the current player (not in the list) ages too.
TEST(Runde, AtTheSeasonsEndAPlayerAtAgeXLeavesTheList) {
    Week week;
    week.params.ab_runde = 11;
    week.squad = SquadList(
        {valued(entered("'Alt' V x 12"), "", week), valued(entered("'Jung' M tt 4"), "1 3", week)});
    week.player = entered("'Neu' S ii 3");
    EXPECT_EQ(
        "Saison 2, Ab-Runde 1; eine Altersklasse \x84lter: Jung, Neu; Laufbahn beendet: Alt;\n"
        "  1 Spieler neu bewertet.\n",
        week.runde("+"));
    ASSERT_EQ(1u, week.squad.entries().size());
    EXPECT_EQ("M nT 4", week.squad.entries()[0].display());
    EXPECT_EQ("1 3", week.squad.entries()[0].wert_words());
    EXPECT_EQ("S III 3", player_display(week.player));
}

// What waits for one who follows the output reaches him while the squad ages and is valued
// again, not only at the next flush point after `runde`.
TEST(Runde, WhatWaitsForAFollowerReachesHimWhileTheSquadIsValuedAgain) {
    for (const char* rest : {"+", "2"}) {  // a new season, a round of this one
        Week week;
        week.params.anzahl_runden = 3;
        week.params.ab_runde = 3;
        week.squad = SquadList({valued(entered("'Keller' T iv 9"), "", week),
                                valued(entered("'Jung' M tt 4"), "1 3", week)});
        FollowedOutput followed;
        followed.out().write("vorher\n");
        SquadWork work = week.work();
        runde_command(work, followed.out(), rest);
        EXPECT_EQ("vorher\n", followed.reached()) << rest;
    }
}

TEST(Runde, OneClassOlderKeepsAWrittenLimitAndMovesADefaultOne) {
    struct Case {
        const char* line;
        const char* older;
    };
    const Case cases[] = {
        {"M nT 5", "M I 5"},          // the limit 10 of "nt" was the default: 8 now
        {"M nT 5 >12", "M I 5 >12"},  // a written limit stays
        {"M tT 4", "M nT 4"},         // the strengths stay as entered
        {"M ix 9, 2 DP, 1 HS", "M X 9, 2 DP, 1 HS"},
        {"M x 9", "M X 9"},  // no class after x
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.older, player_display(one_class_older(entered(c.line)))) << c.line;
}

std::string random_line(std::mt19937& random, int number) {
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    static constexpr const char* positions[] = {"T", "TA", "A", "V", "VM", "M", "MS", "S", "F"};
    static constexpr const char* ages[] = {"tt", "nt", "i",   "ii",   "iii", "iv",
                                           "v",  "vi", "vii", "viii", "ix",  "x"};
    std::string line = "'P" + std::to_string(number) + "' " + positions[pick(0, 8)] + " " +
                       ages[pick(0, 11)] + " " + std::to_string(pick(0, 20));
    static constexpr const char* extras[] = {" >12",   " >20",   " [1.5]", " (2)", ", 3*V",
                                             ", 12*S", ", 2 DP", ", 1 HS", " >5"};
    for (int count = pick(0, 3); count > 0; --count)
        line += extras[pick(0, 8)];
    return line;
}

// The line that kef writes for the player, with his age one class higher.
std::string line_one_class_older(const PlayerRecord& player) {
    const std::string line = entry_line(player, player.name.view());
    // ": 'Name' Positions Age Level ...": the age is the fourth word.
    std::size_t start = 0;
    for (int word = 0; word < 3; ++word)
        start = line.find(' ', start) + 1;
    const std::size_t end = line.find(' ', start);
    return line.substr(1, start - 1) + std::string(age_text(static_cast<int16_t>(player.age + 1))) +
           line.substr(end);
}

// For many random squads, the step over a season's end gives the list that entering every
// player's line with his age one class higher and valuing him with his words under round 1
// gives; a player at age x is no longer in it.
TEST(Runde, ANewSeasonIsEveryPlayerEnteredOneClassOlder) {
    std::mt19937 random(20270102);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    static constexpr const char* words[] = {"", "", "-t", "1 3", "-v", "2", "4 6"};
    for (int squad = 0; squad < 300; ++squad) {
        Week week;
        week.params.anzahl_runden = static_cast<int16_t>(pick(1, 11));
        week.params.ab_runde = week.params.anzahl_runden;
        week.params.in_abschnitt = static_cast<int16_t>(pick(1, 3));
        week.params.letzter_handel = static_cast<int16_t>(pick(1, 11));
        std::vector<SquadEntry> rows;
        for (int count = pick(0, 8), i = 0; i < count; ++i) {
            rows.push_back(valued(entered(random_line(random, i)), words[pick(0, 6)], week));
        }
        week.squad = SquadList(rows);
        // The cache holds the week before, which the new round must not take for its own.
        value_player(week.valuations, week.params, week.table, entered("'Vorher' M iii 5"));

        Week expected;
        expected.params = week.params;
        expected.params.ab_runde = 1;
        expected.params.in_abschnitt = 1;
        std::vector<SquadEntry> older;
        for (const SquadEntry& row : rows) {
            if (row.player().age == 10) continue;
            older.push_back(valued(entered(line_one_class_older(row.player())),
                                   std::string(row.wert_words()), expected));
        }
        week.runde("+");
        EXPECT_EQ(older, week.squad.entries()) << "squad " << squad;
        EXPECT_EQ(2, week.season);
        EXPECT_EQ(1, week.params.ab_runde);
    }
}

}  // namespace
}  // namespace kef
