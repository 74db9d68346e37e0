// The kind table: for each of the eight kinds of parameter the pair of operations that shows a
// parameter and reads a value text into it. `show` writes the parameter; its selector is -1
// for everything, or a row index that the row kinds show alone. `parse` reads the value text
// and returns 0 when done, -1 for a number out of its bounds, -2 for a text not of the expected
// form, -3 for an index prefix without its "]"; the row kinds return the index of the row
// concerned instead wherever the row is known, so that the row alone is shown afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "params/parameter_table.h"
#include "params/parameters.h"
#include "text/output.h"

namespace kef {

using ShowOperation = void (*)(const Parameters& params, Output& out, const ParameterEntry& entry,
                               int16_t selector);
using ParseOperation = int16_t (*)(Parameters& params, Output& out, const ParameterEntry& entry,
                                   std::string_view text);

struct ParameterKind {
    ShowOperation show;
    ParseOperation parse;
};

// The single values and the per-round lists.
void show_int(const Parameters&, Output&, const ParameterEntry&, int16_t selector);
int16_t parse_int(Parameters&, Output&, const ParameterEntry&, std::string_view text);
void show_real(const Parameters&, Output&, const ParameterEntry&, int16_t selector);
int16_t parse_real(Parameters&, Output&, const ParameterEntry&, std::string_view text);
void show_yes_no(const Parameters&, Output&, const ParameterEntry&, int16_t selector);
int16_t parse_yes_no(Parameters&, Output&, const ParameterEntry&, std::string_view text);
void show_int_list(const Parameters&, Output&, const ParameterEntry&, int16_t selector);
int16_t parse_int_list(Parameters&, Output&, const ParameterEntry&, std::string_view text);
void show_long_list(const Parameters&, Output&, const ParameterEntry&, int16_t selector);
int16_t parse_long_list(Parameters&, Output&, const ParameterEntry&, std::string_view text);

// The Platz sequences and the two tables of rows.
void show_platz(const Parameters&, Output&, const ParameterEntry&, int16_t selector);
int16_t parse_platz(Parameters&, Output&, const ParameterEntry&, std::string_view text);
void show_staerke(const Parameters&, Output&, const ParameterEntry&, int16_t selector);
int16_t parse_staerke(Parameters&, Output&, const ParameterEntry&, std::string_view text);
void show_training(const Parameters&, Output&, const ParameterEntry&, int16_t selector);
int16_t parse_training(Parameters&, Output&, const ParameterEntry&, std::string_view text);

// Writes "Stärke [row + 1]" and the row's active rounds.
void show_staerke_row(const Parameters&, Output&, const ParameterEntry& entry, int row);
// Writes "Training [age]", headed by the age of the row, and the row's active rounds.
void show_training_row(const Parameters&, Output&, const ParameterEntry& entry, int row);
// Reads numbers into the active rounds of a row from the first column (counted from 1) on,
// each within the entry's bounds; stops with a message at the first number it cannot take.
void fill_row(Output& out, const ParameterEntry& entry, std::string_view label,
              std::string_view text, RoundInts& row, int64_t first_column, int length);

inline constexpr std::array<ParameterKind, kind_count> kind_table = {{
    {show_int, parse_int},
    {show_real, parse_real},
    {show_yes_no, parse_yes_no},
    {show_int_list, parse_int_list},
    {show_long_list, parse_long_list},
    {show_platz, parse_platz},
    {show_staerke, parse_staerke},
    {show_training, parse_training},
}};

inline const ParameterKind& kind_of(const ParameterEntry& entry) {
    return kind_table[static_cast<std::size_t>(entry.kind)];
}

}  // namespace kef
