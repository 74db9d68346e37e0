// A short model for careers that can be checked by hand, shared by the valuation's tests: two
// rounds, a sale after round 1, one game per round against strength 5, 10 per point and 100
// per training step. A class F player of age ix (level loss 5) has two seasons, ix and x.
//
// Beside it, records at the limits of their fields, for the tests that no player and no
// parameter set makes a search run past its seasons or read outside its tables.
#pragma once

#include <limits>
#include <vector>

#include "params/parameters.h"
#include "player/record.h"

namespace kef {

inline Parameters short_model() {
    Parameters params;
    params.anzahl_runden = 2;
    params.letzter_handel = 1;
    params.spiele = all_rounds(1);
    params.staerke[2] = all_rounds(5);
    params.swp_wert = all_rounds_long(10);
    params.twp_wert = all_rounds_long(100);
    return params;
}

// Players with ages outside "tt" to x, and levels, strengths and counts at their limits.
inline std::vector<PlayerRecord> players_at_the_limits() {
    std::vector<PlayerRecord> players;
    players.push_back(player_with({-1, -1, 0, 6, 0}, -1, 20));
    players.push_back(player_with({32767, -1, 0, 0, 0}, 3, 8));
    players.push_back(player_with({-1, 32767, 32767, 0, 0}, 0, 0));
    PlayerRecord odd = player_with({-1, -1, 0, 6, 0}, -1, 32767);
    odd.level_limit = 32767;
    odd.percent = -32768;
    players.push_back(odd);
    odd.age = 11;
    players.push_back(odd);
    odd.age = -7;
    odd.level = -5;
    players.push_back(odd);
    odd = player_with({6, 6, 6, 6, 6}, 10, 25);
    odd.games_blocked = 32767;
    odd.dp = 32767;
    odd.hs = 32767;
    players.push_back(odd);
    return players;
}

// The default set, one at the limits of every count, and one of impossible values.
inline std::vector<Parameters> parameters_at_the_limits() {
    std::vector<Parameters> sets(3);
    sets[1].anzahl_runden = 0;
    sets[1].ab_runde = 40;
    sets[1].letzter_handel = -4;
    sets[1].spiele = all_rounds(32767);
    sets[1].geduld = 32767;
    sets[1].twp_wert = all_rounds_long(-2147483647 - 1);
    sets[1].swp_wert = all_rounds_long(2147483647);
    sets[1].t_platz = {9, 9, 0, {0, 10, 1, 1, 1, 1, 1, 1}};
    sets[2].anzahl_runden = 30;
    sets[2].ab_runde = -1;
    sets[2].in_abschnitt = -5;
    sets[2].him_halbe_swp = std::numeric_limits<double>::quiet_NaN();
    sets[2].geduld = -100;
    sets[2].staerke = {all_rounds(-20), all_rounds(-20), all_rounds(40)};
    sets[2].a_wuerfel = 0;
    return sets;
}

}  // namespace kef
