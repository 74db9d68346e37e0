// The kind table: for each of the eight kinds of parameter the pair of operations that shows a
// parameter and reads a value text into it. `parse` reads the value text, reports what it
// cannot take (in its ParseReport), and gives the row to show afterwards: the row kinds give the
// row concerned wherever the row is known, whether the text was taken or not. `show` writes that
// row alone, or the whole parameter when there is none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "params/parameter_table.h"
#include "params/parameters.h"
#include "text/output.h"

namespace kef {

// A row of a row kind (Stärke, Training), by its index; none for the whole parameter.
using RowToShow = std::optional<int>;
inline constexpr RowToShow whole_parameter = std::nullopt;

using ShowOperation = void (*)(const Parameters& params, Output& out, const ParameterEntry& entry,
                               RowToShow row);
using ParseOperation = RowToShow (*)(Parameters& params, ParseReport& out,
                                     const ParameterEntry& entry, std::string_view text);

struct ParameterKind {
    ShowOperation show;
    ParseOperation parse;
};

// The single values and the per-round lists.
void show_int(const Parameters&, Output&, const ParameterEntry&, RowToShow row);
RowToShow parse_int(Parameters&, ParseReport&, const ParameterEntry&, std::string_view text);
void show_real(const Parameters&, Output&, const ParameterEntry&, RowToShow row);
RowToShow parse_real(Parameters&, ParseReport&, const ParameterEntry&, std::string_view text);
void show_yes_no(const Parameters&, Output&, const ParameterEntry&, RowToShow row);
RowToShow parse_yes_no(Parameters&, ParseReport&, const ParameterEntry&, std::string_view text);
void show_int_list(const Parameters&, Output&, const ParameterEntry&, RowToShow row);
RowToShow parse_int_list(Parameters&, ParseReport&, const ParameterEntry&, std::string_view text);
void show_long_list(const Parameters&, Output&, const ParameterEntry&, RowToShow row);
RowToShow parse_long_list(Parameters&, ParseReport&, const ParameterEntry&, std::string_view text);

// The Platz sequences and the two tables of rows.
void show_platz(const Parameters&, Output&, const ParameterEntry&, RowToShow row);
RowToShow parse_platz(Parameters&, ParseReport&, const ParameterEntry&, std::string_view text);
void show_staerke(const Parameters&, Output&, const ParameterEntry&, RowToShow row);
RowToShow parse_staerke(Parameters&, ParseReport&, const ParameterEntry&, std::string_view text);
void show_training(const Parameters&, Output&, const ParameterEntry&, RowToShow row);
RowToShow parse_training(Parameters&, ParseReport&, const ParameterEntry&, std::string_view text);

// Writes "Stärke [row + 1]" and the row's active rounds.
void show_staerke_row(const Parameters&, Output&, const ParameterEntry& entry, int row);
// Writes "Training [age]", headed by the age of the row, and the row's active rounds.
void show_training_row(const Parameters&, Output&, const ParameterEntry& entry, int row);
// Reads "%d%n" for each element of values from first (counted from 0) on, below length and as
// long as the text goes on, each number within the entry's bounds; stops with a message at the
// first number it cannot take. The message names the element: " [3]" in a list, " [label, 3]"
// in the row of that label. Text beyond the last element is passed over with a note.
template <class Values>
void fill_values(ParseReport& out, const ParameterEntry& entry, std::string_view label,
                 std::string_view text, Values& values, int64_t first, int length) {
    Cursor cursor(text);
    for (int64_t p = first; p < length && !at_value_end(cursor); ++p) {
        const auto suffix = [&] {
            return label.empty() ? element_suffix(p) : cell_suffix(label, p);
        };
        const std::optional<ScannedInteger> number = cursor.read_integer();
        if (!number) {
            report_expected(out, entry, suffix(), "Zahl");
            return;
        }
        if (*number < entry.min || *number > entry.max) {
            report_out_of_range(out, entry, suffix(), number->typed, entry.min, entry.max);
            return;
        }
        values[static_cast<std::size_t>(p)] = static_cast<typename Values::value_type>(*number);
    }
    note_ignored_text(out, entry, cursor);
}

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
