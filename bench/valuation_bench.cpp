// Times the career search, the planning grid and a whole `wert` (report written to a null stream)
// for five kinds of player under the default parameters.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "params/parameters.h"
#include "player/record.h"
#include "table/trade_table.h"
#include "text/output.h"
#include "valuation/career.h"
#include "valuation/plan.h"
#include "valuation/wert.h"

namespace kef {
namespace {

PlayerRecord profile(std::array<int16_t, 5> strength, int16_t age, int16_t level) {
    PlayerRecord player = player_with(strength, age, level);
    player.name.set("Profil");
    return player;
}

// 0: an established T player (T v 10), 1: an A player (A iii 8), 2: an F player (M ii 6),
// 3: a young player who trains for several seasons (M nt 4), 4: a young T player (T nt 4).
PlayerRecord player_for(int64_t index) {
    switch (index) {
        case 0:
            return profile({6, -1, 0, 0, 0}, 5, 10);
        case 1:
            return profile({-1, 6, 0, 0, 0}, 3, 8);
        case 2:
            return profile({-1, -1, 0, 6, 0}, 2, 6);
        case 3:
            return profile({-1, -1, 0, 6, 0}, 0, 4);
        default:
            return profile({6, -1, 0, 0, 0}, 0, 4);
    }
}

const char* profile_name(int64_t index) {
    static const char* const names[] = {"T_v_10", "A_iii_8", "M_ii_6", "M_nt_4", "T_nt_4"};
    return names[index];
}

void BM_OptimizeCareer(benchmark::State& state) {
    const Parameters params;
    const PlayerRecord player = player_for(state.range(0));
    for (auto _ : state) {
        const CareerRecord result = optimize_career(params, player);
        benchmark::DoNotOptimize(result.summary.rv_value);
    }
    state.SetLabel(profile_name(state.range(0)));
}

// The planning grid: every training row and sale column, and the optimizing search's course.
void BM_PlanGrid(benchmark::State& state) {
    const Parameters params;
    const PlayerRecord player = player_for(state.range(0));
    for (auto _ : state) {
        const PlanGrid grid = plan_grid(params, player);
        benchmark::DoNotOptimize(grid.best.summary.rv_value);
    }
    state.SetLabel(profile_name(state.range(0)));
}

void BM_Wert(benchmark::State& state) {
    const Parameters params;
    const PlayerRecord player = player_for(state.range(0));
    std::FILE* null_stream = std::fopen("/dev/null", "w");
    Output out(null_stream);
    Notes none;
    for (auto _ : state) {
        const WertResult result =
            wert_command(player, params, builtin_trade_value_table, out, "-rs\n", none);
        benchmark::DoNotOptimize(result.summary.rv_value);
    }
    std::fclose(null_stream);
    state.SetLabel(profile_name(state.range(0)));
}

BENCHMARK(BM_OptimizeCareer)->DenseRange(0, 4);
BENCHMARK(BM_PlanGrid)->DenseRange(0, 4);
BENCHMARK(BM_Wert)->DenseRange(0, 4);

}  // namespace
}  // namespace kef

BENCHMARK_MAIN();
