// The 18 model parameters of the valuation, one member per parameter, with their built-in
// defaults. `setze` is the only writer; the valuation and the player entry read them.
#pragma once

#include <array>
#include <cstdint>

namespace kef {

inline constexpr int max_rounds = 11;

using RoundInts = std::array<int16_t, max_rounds>;
using RoundLongs = std::array<int32_t, max_rounds>;

// A sequence of Stärke rows, season by season: `length` used entries of `rows`, beginning at
// position `start` and returning to position `repeat_from` after the last one (positions
// counted from 1).
struct PlatzSequence {
    int16_t length = 1;
    int16_t start = 1;
    int16_t repeat_from = 1;
    std::array<int16_t, 8> rows = {1, 1, 1, 1, 1, 1, 1, 1};

    // The eleven numbers in their order: length, start, repeat_from, rows 1 to 8.
    int16_t& word(int index) {
        if (index == 0) return length;
        if (index == 1) return start;
        if (index == 2) return repeat_from;
        return rows[static_cast<std::size_t>(index - 3)];
    }

    friend bool operator==(const PlatzSequence&, const PlatzSequence&) = default;
};

inline constexpr int staerke_rows = 9;
inline constexpr int training_rows = 6;

constexpr RoundInts all_rounds(int16_t value) {
    RoundInts row{};
    row.fill(value);
    return row;
}

constexpr RoundLongs all_rounds_long(int32_t value) {
    RoundLongs row{};
    row.fill(value);
    return row;
}

struct Parameters {
    int16_t a_feld_anteil = 20;
    PlatzSequence a_platz = {1, 1, 1, {2, 1, 1, 1, 1, 1, 1, 1}};
    int16_t a_wuerfel = 15;
    int16_t ab_runde = 1;
    int16_t anzahl_runden = 11;
    PlatzSequence f_platz = {1, 1, 1, {3, 1, 1, 1, 1, 1, 1, 1}};
    int16_t geduld = 100;
    int16_t ghw_extra = 1;
    double him_halbe_swp = 8.0;
    int16_t in_abschnitt = 1;
    int16_t letzter_handel = 7;
    RoundInts spiele = all_rounds(2);
    // Row r - 1 holds the required strengths of Stärke row r, by round.
    std::array<RoundInts, staerke_rows> staerke = {{
        {6, 6, 5, 5, 5, 6, 6, 6, 7, 7, 8},
        {6, 6, 5, 5, 5, 6, 6, 6, 7, 7, 8},
        {6, 6, 4, 4, 5, 5, 5, 6, 6, 6, 7},
        all_rounds(0),
        all_rounds(1),
        all_rounds(2),
        all_rounds(3),
        all_rounds(4),
        all_rounds(5),
    }};
    RoundLongs swp_wert = all_rounds_long(15);
    PlatzSequence t_platz = {1, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1}};
    int16_t t_wuerfel = 14;
    // Training flags by round, one row per age group (see training_row_for).
    std::array<RoundInts, training_rows> training = {
        all_rounds(1), all_rounds(1), all_rounds(1),
        all_rounds(1), all_rounds(1), all_rounds(1)};
    RoundLongs twp_wert = all_rounds_long(330);
};

// The row of `Training` for an age: "tt" 0, "nt" 1, i 2, ii 3, iii to ix 4, x 5.
constexpr int training_row_for(int age) {
    if (age == 10) return 5;
    if (age < 4) return age + 1;
    return 4;
}

// The age that heads a row of `Training`.
constexpr int16_t training_row_key(int row) { return static_cast<int16_t>(row == 5 ? 10 : row - 1); }

}  // namespace kef
