// The closed value formulas: the lookup
// in the trade value table, the NL value of a sale now, and the GH value at a round in its
// basic and extended form. All of them are pure functions of their arguments; where a
// formula needs the player of the next season it works on a copy.
//
// Money is 32-bit. Products are formed in 32 bits (wrapping, written out with wrap32) unless
// a comment says otherwise.
#pragma once

#include <array>
#include <cstdint>

#include "params/parameters.h"
#include "player/record.h"
#include "table/trade_table.h"
#include "text/numbers.h"

namespace kef {

// The base of the NL value by age "tt" (-1) to iv (4).
inline constexpr std::array<int32_t, 6> nl_base_values = {120, 100, 80, 60, 40, 20};

// The table value at an age and level. Ages v and older share row v; levels above 13 go on
// with the slope of row v between levels 12 and 13. Ages below "tt" read the row of "tt" and
// levels below 0 the column of level 0, so no record can read outside the table.
int32_t trade_table_value(const TradeValueTable& table, int16_t age, int16_t level);

// Scales value by (k + 9) / 10 for k played positions other than 1.
void position_count_adjust(int32_t& value, const PlayerRecord& player);

// "NL-Wert": what a sale to the Nichtliga brings now; 0 from age v on and never negative.
int32_t nl_value_of(const PlayerRecord& player);

// The basic "GH-Wert" at the round: interpolated from this season's towards the next
// season's table value, scaled for T or A and the position count, less dp, and at least the
// NL value while trading is open. May be negative.
int32_t gh_value_of(const TradeValueTable& table, const Parameters& params, int16_t round,
                    const PlayerRecord& player);

// The corrections of the extended GH value to one table value: dp, blocked games, T or A,
// the position count and the side strengths of an established player. Products in 32 bits.
void extra_adjust(int32_t& value, const PlayerRecord& player);

// The extended "GH-Wert" at the round (`GHW-Extra` ja): each table value adjusted before the
// interpolation, a player not yet established valued from age "nt" level 2; never negative.
int32_t gh_value_extra_of(const TradeValueTable& table, const Parameters& params, int16_t round,
                          const PlayerRecord& player);

}  // namespace kef
