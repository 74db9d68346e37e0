// Why a value changed: the change of a player's NL-, GH- and RV-Wert between a snapshot (a
// "Stand") and now, split into three parts that add up to it exactly, each one a valuation:
//
//     Zeit     the player as he was, valued at the new round, section and season (one age
//              class older for each change of season, as `runde` ages him), under the
//              snapshot's parameters and table;
//     Spieler  what his new entry (level, age, limit, extras) and his `wert` words add, at
//              the new round, under the snapshot's parameters and table;
//     Modell   what the parameters of now (Ab-Runde and In-Abschnitt aside) and the trade
//              value table of now add.
//
// A snapshot holds the player's entry line and `wert` line, every parameter as `setze` lists
// it and the table as `ghw` shows it, so the model it was taken under is read back from those
// texts and every part is computed, not estimated. A part whose cause did not change is 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/parameters.h"
#include "player/record.h"
#include "squad/snapshots.h"
#include "table/trade_table.h"
#include "text/output.h"

namespace kef {

// The parameters that `setze` lines give, read line by line over the defaults (the lines of
// a snapshot's parameter text, UTF-8, as setze and = list them).
Parameters parameters_from_text(std::string_view utf8_text);
// The table that the text of `ghw` shows; none when the text holds no such table.
std::optional<TradeValueTable> trade_table_from_text(std::string_view utf8_text);

// A model to value under: the parameters (the round and the section among them), the trade
// value table and the season.
struct SplitModel {
    Parameters params;
    TradeValueTable table = builtin_trade_value_table;
    int16_t season = 1;
};

// The model a snapshot was taken under, in the given season. Where its texts are those of
// reference (the round and the section aside), reference's parameters and table are taken
// as they are, so that a model that did not change gives a Modell part of exactly 0.
SplitModel model_of(const SnapshotHeader& header, int16_t season, const SplitModel& reference);
// The season of a snapshot taken before a model of season now: the one it holds, or for a
// snapshot without one the season before when its round lies after the round of now (the
// round began again), else the same.
int16_t season_before(const SnapshotHeader& header, const SplitModel& now);

// One of the three values, by index: NL-Wert, GH-Wert, RV-Wert.
using ValueTriple = std::array<int64_t, 3>;

// A player's values in the snapshot and now, and the two valuations between them.
struct ValueSplit {
    ValueTriple then{};     // the snapshot's player under its model
    ValueTriple aged{};     // the same player at the new round and season, the old model
    ValueTriple entered{};  // the player of now at the new round and season, the old model
    ValueTriple now{};      // the player of now under the model of now

    int64_t time(std::size_t v) const { return aged[v] - then[v]; }
    int64_t player(std::size_t v) const { return entered[v] - aged[v]; }
    int64_t model(std::size_t v) const { return now[v] - entered[v]; }
    int64_t change(std::size_t v) const { return now[v] - then[v]; }
};

// A player as a snapshot or the squad list holds him: his record and his `wert` words.
struct ValuedPlayer {
    PlayerRecord player;
    std::string words;
};

// The player of a snapshot's row: his entry line entered, and the words of his `wert` line.
ValuedPlayer valued_player_of(const SnapshotRow& row);

// The split of the change from the player then, under the model then, to the player now
// under the model now.
ValueSplit split_change(const ValuedPlayer& then, const SplitModel& model_then,
                        const ValuedPlayer& now, const SplitModel& model_now);

// The value lines of one split: per value its value now, its change and the three parts,
// each line begun with indent blanks and the value's name.
void print_split_lines(Output& out, const ValueSplit& split, std::size_t number_width);
// The title line of the split's columns.
void print_split_title(Output& out, std::size_t number_width);
// The width that every number of the splits takes: the widest of them, at least 7.
std::size_t split_number_width(const std::vector<ValueSplit>& splits);

}  // namespace kef
