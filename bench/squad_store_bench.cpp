// Times a save of a squad of 10,000 players into a database on the host's disk: one
// transaction of prepared statements (the goal is well under 50 ms), and the reads of
// `liste -v` and `chronik` on the file that the saves made.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "squad/liste_forms.h"
#include "squad/snapshots.h"

namespace kef {
namespace {

SquadList big_squad(int players) {
    SquadList squad;
    for (int i = 0; i < players; ++i) {
        PlayerRecord player = player_with({-1, -1, 0, 6, 0}, static_cast<int16_t>(i % 10),
                                          static_cast<int16_t>(i % 20));
        player.name.set("Spieler " + std::to_string(i));
        WertResult result;
        result.nl_value = i;
        result.gh_value = 2 * i;
        result.summary.rv_value = 3 * i;
        put_in_squad(squad, squad_entry_of(player, result));
    }
    return squad;
}

// A database file of the bench's own, removed when done.
struct BenchFile {
    static inline int count = 0;
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("kef-bench-" + std::to_string(getpid()) + "-" + std::to_string(++count) + ".db");
    BenchFile() { std::filesystem::remove(path); }
    ~BenchFile() { std::filesystem::remove(path); }
};

// A save of range(0) players into a database that holds range(1) earlier snapshots of the
// same squad: each iteration starts from a copy of that file, as a week's save does.
void BM_SaveSnapshot(benchmark::State& state) {
    const Parameters params;
    const SquadModel model{params, builtin_trade_value_table};
    const SquadList squad = big_squad(static_cast<int>(state.range(0)));
    BenchFile earlier, file;
    {
        Database db;
        if (db.open_file(earlier.path.string(), true, true) != StoreStatus::ok) {
            state.SkipWithError("cannot open the database");
            return;
        }
        for (int64_t week = 0; week < state.range(1); ++week) {
            // Each an earlier week's: a save of the same week would replace the one before.
            const SquadModel earlier_week{params, builtin_trade_value_table,
                                          static_cast<int16_t>(week + 2)};
            Snapshot snapshot = snapshot_of(squad, earlier_week, "2026-12-11 20:15:00");
            SchemaState schema = SchemaState::empty;
            save_snapshot(db, snapshot, schema);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(earlier.path, file.path,
                                   std::filesystem::copy_options::overwrite_existing);
        Database db;
        db.open_file(file.path.string(), true, false);
        state.ResumeTiming();
        Snapshot snapshot = snapshot_of(squad, model, "2026-12-18 20:15:00");
        SchemaState schema = SchemaState::empty;
        if (save_snapshot(db, snapshot, schema) != StoreStatus::ok) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadHistory(benchmark::State& state) {
    const Parameters params;
    const SquadList squad = big_squad(static_cast<int>(state.range(0)));
    BenchFile file;
    Database db;
    if (db.open_file(file.path.string(), true, true) != StoreStatus::ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    for (int week = 0; week < 16; ++week) {
        const SquadModel of_week{params, builtin_trade_value_table, static_cast<int16_t>(week + 1)};
        Snapshot snapshot = snapshot_of(squad, of_week, "2026-12-18 20:15:00");
        SchemaState schema = SchemaState::empty;
        save_snapshot(db, snapshot, schema);
    }
    for (auto _ : state) {
        std::vector<PlayerHistoryLine> lines;
        player_history(db, "Spieler 4711", "Spieler 4711", "", lines);
        std::optional<Snapshot> last;
        read_snapshot(db, 16, last);
        benchmark::DoNotOptimize(lines.size() + last->rows.size());
    }
}

BENCHMARK(BM_SaveSnapshot)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({10000, 16})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHistory)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kef
