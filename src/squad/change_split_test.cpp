/*
 * Checks the split of value changes on random cases against values computed directly. Randomness
 * draws parameters, weeks, tables and players, and enters parameters and players through the same
 * setze and entry code that reads a snapshot back. The first test takes a snapshot of one player
 * under one model, changes week, player and model independently, and compares the split with the
 * recorded and the present values. The second checks that the texts of a model give it back. Each
 * draw moves the one engine on, so adding or reordering draws changes the cases that follow.
 */
#include "squad/change_split.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "params/setze.h"
#include "player/entry.h"
#include "squad/liste_forms.h"
#include "squad/revalue.h"
#include "squad/runde.h"
#include "text/cp437.h"

namespace kef {
namespace {

// Random models and players, as a season of setze, entry lines and runde would make them.
class Randomness {
  public:
    // With the same standard library a seed repeats the same cases, so a pair named in a failure
    // comes up again in the next run.
    explicit Randomness(unsigned seed) : engine_(seed) {}

    // Both bounds can be drawn.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool coin() { return number(0, 1) == 1; }

    // A few parameters changed by setze lines, each within its bounds.
    Parameters parameters() {
        Parameters params;
        // Every line is built before the coins are thrown, so its numbers are drawn even when it
        // is left out. The HIM-Halbe-SWP figure joins two draws: 87 / 10 gives 8, and the digit 3
        // makes it 8.3, within 1.0 to 15.9.
        const std::string lines[] = {
            "Geduld " + std::to_string(number(0, 200)),
            "Letzter-Handel " + std::to_string(number(1, 11)),
            std::string("GHW-Extra ") + (coin() ? "ja" : "nein"),
            "HIM-Halbe-SWP " + std::to_string(number(10, 150) / 10) + "." +
                std::to_string(number(0, 9)),
            "A-Feld-Anteil " + std::to_string(number(0, 100)),
            "T-Würfel " + std::to_string(number(11, 40)),
            "Spiele [" + std::to_string(number(1, 11)) + "] " + std::to_string(number(0, 10)),
            "SWP-Wert [" + std::to_string(number(1, 11)) + "] " + std::to_string(number(0, 100)),
            "TWP-Wert [" + std::to_string(number(1, 11)) + "] " + std::to_string(number(0, 1000)),
            "Stärke [" + std::to_string(number(1, 9)) + "] " + std::to_string(number(0, 20)) + " " +
                std::to_string(number(0, 20)),
            "Training [iii] " + std::to_string(number(0, 1)) + " " + std::to_string(number(0, 1)),
            "F-Platz (2) 1, 2: " + std::to_string(number(1, 9)) + " " +
                std::to_string(number(1, 9)),
            "Anzahl-Runden " + std::to_string(number(8, 11)),
        };
        for (const std::string& line : lines) {
            if (coin()) set(params, line);
        }
        return params;
    }

    // The round and the section of a week.
    void week(Parameters& params) {
        set(params, "Ab-Runde " + std::to_string(number(1, 11)));
        set(params, "In-Abschnitt " + std::to_string(number(1, 3)));
    }

    TradeValueTable table() {
        TradeValueTable table = builtin_trade_value_table;
        // About half the tables stay the built-in one; in the others each cell moves by its own
        // draw.
        if (coin()) return table;
        for (auto& row : table) {
            for (int32_t& value : row)
                value += number(-100, 400);
        }
        return table;
    }

    // A player and his wert words, entered from a line.
    ValuedPlayer player() {
        static const char* const positions[] = {"T", "TA", "A", "V", "M", "S", "VM", "MS", "AVS"};
        static const char* const ages[] = {"tt", "nt", "i", "ii", "iii", "iv", "v", "vii", "x"};
        static const char* const extras[] = {"",     " [1.5]", " >14",       " 2*S",
                                             " (1)", " 1 DP",  " [0.5], 3*V"};
        // Gives a line such as " 'Spieler' M iii 5 >14", which is what follows the ':' of a typed
        // entry.
        std::string line = " 'Spieler' ";
        line += positions[number(0, 8)];
        line += ' ';
        line += ages[number(0, 8)];
        line += ' ' + std::to_string(number(0, 13));
        line += extras[number(0, 6)];
        ValuedPlayer valued;
        AutoNameCounters names;
        Notes quiet;
        enter_player(valued.player, names, 1, line, quiet);
        // Two of the six choices are empty, so about a third of the players are valued without
        // words.
        static const char* const words[] = {"", "", "2", "1 3", "-v", "-2 5"};
        valued.words = words[number(0, 5)];
        return valued;
    }

  private:
    static void set(Parameters& params, const std::string& line) {
        std::string cp437;
        // The conversion is needed for names such as T-Würfel, since setze reads CP437. A failed
        // ASSERT_TRUE leaves only this method: the test counts as failed, but its caller goes on
        // with the next line.
        ASSERT_TRUE(utf8_to_cp437(" " + line + "\n", cp437)) << line;
        Output none;
        Notes quiet;
        setze_command(params, none, cp437, quiet);
    }

    std::mt19937 engine_;
};

// The squad list of one player valued under the model, as `wert` leaves it.
SquadList valued_squad(const ValuedPlayer& valued, const SplitModel& model) {
    SquadList squad;
    // Valued through value_with_words, which split_change also rests on, so recorded and
    // recomputed values can be compared for equality.
    SquadEntry entry = squad_entry_of(
        valued.player, value_with_words(valued.player, valued.words, model.params, model.table));
    // The entry needs the words before a snapshot is taken of it, because valued_player_of later
    // takes them from the row's wert line.
    entry.set_wert_words(valued.words);
    put_in_squad(squad, entry);
    return squad;
}

ValueTriple recorded(const SnapshotRow& row) {
    // The order has to be that of ValueTriple, or the comparison would set one value against
    // another.
    return {row.nl_value, row.gh_value, row.rv_value};
}

// For many random pairs of snapshots, each with its causes changed at random: the snapshot's
// player and model, read back from its texts, give the values it recorded; the player and the
// model of now give the values of now; the three parts add up to the change of every value;
// and a part is 0 where its cause did not change.
TEST(ChangeSplit, PartsAddUpAndAPartIsZeroWhereItsCauseStayed) {
    Randomness random(20270102);
    for (int pair = 0; pair < 300; ++pair) {
        SplitModel then;
        then.params = random.parameters();
        random.week(then.params);
        then.table = random.table();
        then.season = static_cast<int16_t>(random.number(1, 3));
        const ValuedPlayer was = random.player();
        const Snapshot snapshot =
            snapshot_of(valued_squad(was, then), {then.params, then.table}, "2027-01-02 12:00:00");

        // Three separate coins give eight mixtures of causes, each in about 37 of the 300 pairs,
        // so a part is checked both alone and beside the others.
        const bool week_moves = random.coin(), player_changes = random.coin(),
                   model_changes = random.coin();
        SplitModel now = then;
        if (model_changes) {
            now.params = random.parameters();
            // random.parameters() starts from the defaults, round and section included. Those of
            // then are put back, so that a changed model does not also count as a moved week.
            now.params.ab_runde = then.params.ab_runde;
            now.params.in_abschnitt = then.params.in_abschnitt;
            now.table = random.table();
        }
        ValuedPlayer is = was;
        if (week_moves) {
            random.week(now.params);
            now.season = static_cast<int16_t>(then.season + random.number(0, 1));
            // Ages him just as split_change ages the snapshot's player. With an otherwise
            // unchanged entry, aged and entered then agree and the Spieler part is 0; without it
            // the new season would show in that part.
            for (int season = then.season; season < now.season; ++season)
                is.player = one_class_older(is.player);
        }
        // A new player replaces the aged one and is not aged himself, since he is the entry as it
        // stands now.
        if (player_changes) is = random.player();
        const SquadList squad = valued_squad(is, now);
        const SquadEntry& row = squad.entries().front();

        // With now as reference, a model whose texts are unchanged is taken over directly and one
        // whose texts differ is parsed, so the test covers both ways through model_of. The season
        // is handed over as known, without season_before.
        const SplitModel read_back = model_of(snapshot.header, then.season, now);
        const ValueSplit split =
            split_change(valued_player_of(snapshot.rows.front()), read_back, is, now);
        const std::string where = "pair " + std::to_string(pair) + ": " + row.display() + " " +
                                  is.words + " from " + snapshot.rows.front().entry_line;
        // Shows that the reading back loses nothing that counts: the left side was recorded from
        // the original player and model, the right side is valued from the texts alone or from a
        // reference with equal texts.
        EXPECT_EQ(recorded(snapshot.rows.front()), split.then) << where;
        EXPECT_EQ((ValueTriple{row.nl_value, row.gh_value, row.rv_value}), split.now) << where;
        for (std::size_t v = 0; v < 3; ++v) {
            EXPECT_EQ(split.now[v] - split.then[v],
                      split.time(v) + split.player(v) + split.model(v))
                << where;
            // Only a cause that stayed is checked for 0. One that moved can still leave a value as
            // it was, so nothing is expected of its part.
            if (!week_moves) {
                EXPECT_EQ(0, split.time(v)) << where << " value " << v;
            }
            if (!player_changes) {
                EXPECT_EQ(0, split.player(v)) << where << " value " << v;
            }
            if (!model_changes) {
                EXPECT_EQ(0, split.model(v)) << where << " value " << v;
            }
        }
    }
}

// The model read back from a snapshot's texts is the model it was taken under.
TEST(ChangeSplit, TheTextsOfAModelGiveItBack) {
    Randomness random(7);
    for (int i = 0; i < 50; ++i) {
        Parameters params = random.parameters();
        random.week(params);
        const TradeValueTable table = random.table();
        // Parameters are compared through their texts, the form a snapshot keeps. The table is
        // compared cell by cell, and a result without a table would count as unequal.
        EXPECT_EQ(parameter_text(params),
                  parameter_text(parameters_from_text(parameter_text(params))));
        EXPECT_EQ(table, trade_table_from_text(trade_value_text(table)));
    }
    // With the title alone the text ends before the first age is reached, which has to give no
    // table rather than one of zeros.
    EXPECT_EQ(std::nullopt, trade_table_from_text("Handelswert-Tabelle\n"));
}

}  // namespace
}  // namespace kef
