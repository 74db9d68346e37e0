// The kinds whose values are plain numbers: a whole number, a real number, yes or no, and
// the per-round lists of 16-bit and 32-bit numbers.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "params/kinds.h"
#include "text/ascii.h"

namespace kef {
namespace {

// True when the number lies within the entry's bounds.
bool within(const ParameterEntry& entry, int64_t value) {
    return value >= entry.min && value <= entry.max;
}

// A bound counts as kept when the value passes it by no more than 2^-45 of their sum, so that
// a value that a bound's own decimal form rounds to is not refused.
bool below_real_bound(double value, double bound) {
    return value < bound && std::fabs(value - bound) > 0x1p-45 * std::fabs(bound + value);
}
bool above_real_bound(double value, double bound) {
    return value > bound && std::fabs(bound - value) > 0x1p-45 * std::fabs(bound + value);
}

// The list kinds read alike; only the width of an element and its display differ.
template <class List>
RowToShow parse_list(Parameters& params, ParseReport& out, const ParameterEntry& entry,
                     std::string_view text) {
    List& list = value_of<List>(params, entry);
    const int length = active_length(params);
    const IndexPrefix prefix = parse_index_prefix(text);
    if (prefix.conversions == 1) {
        report_expected(out, entry, "", "']'");
        return whole_parameter;
    }
    const int64_t first = prefix.index();
    if (first < 0 || first >= length) {
        report_index_out_of_range(out, entry, "Index", prefix.typed, 1, length);
        return whole_parameter;
    }
    fill_values(out, entry, "", text.substr(prefix.size), list, first, length);
    return whole_parameter;
}

// The yes/no words by their value: a typed word is accepted when it begins one of them.
constexpr std::array<std::string_view, 2> yes_no_words = {"nein", "ja"};

}  // namespace

void show_int(const Parameters& params, Output& out, const ParameterEntry& entry, RowToShow) {
    out.print("%-16s %4d\n", entry.name, value_of<int16_t>(params, entry));
}

// Reads "%d%n"; whatever follows the number is passed over with a note.
RowToShow parse_int(Parameters& params, ParseReport& out, const ParameterEntry& entry,
                    std::string_view text) {
    Cursor cursor(text);
    const std::optional<ScannedInteger> number = cursor.read_integer();
    if (!number) {
        report_expected(out, entry, "", "Zahl");
        return whole_parameter;
    }
    if (!within(entry, *number)) {
        report_out_of_range(out, entry, "", number->typed, entry.min, entry.max);
        return whole_parameter;
    }
    value_of<int16_t>(params, entry) = static_cast<int16_t>(*number);
    note_ignored_text(out, entry, cursor);
    return whole_parameter;
}

void show_real(const Parameters& params, Output& out, const ParameterEntry& entry, RowToShow) {
    out.print("%-16s %4g\n", entry.name, value_of<double>(params, entry));
}

// Reads "%g%n" into a single-precision number, which is stored widened to double. Infinities
// and NaN are refused as out of range: no bound test could keep them out of the valuation.
RowToShow parse_real(Parameters& params, ParseReport& out, const ParameterEntry& entry,
                     std::string_view text) {
    Cursor cursor(text);
    const std::optional<float> number = cursor.read_float();
    if (!number) {
        report_expected(out, entry, "", "Zahl");
        return whole_parameter;
    }
    const double value = *number;
    if (!std::isfinite(value) || below_real_bound(value, entry.min) ||
        above_real_bound(value, entry.max)) {
        report_out_of_range(out, entry, "", value, entry.min, entry.max);
        return whole_parameter;
    }
    value_of<double>(params, entry) = value;
    note_ignored_text(out, entry, cursor);
    return whole_parameter;
}

void show_yes_no(const Parameters& params, Output& out, const ParameterEntry& entry, RowToShow) {
    out.print("%-16s %4s\n", entry.name, value_of<int16_t>(params, entry) != 0 ? "ja" : "nein");
}

// The word is the first four letters of the text, in small letters; a text that begins with
// no letter is the empty word, which means "nein".
RowToShow parse_yes_no(Parameters& params, ParseReport& out, const ParameterEntry& entry,
                       std::string_view text) {
    std::string word;
    Cursor cursor(text);
    // Letters beyond the fourth are passed over: the note names them from there.
    for (; is_ascii_letter(cursor.peek()) && word.size() < 4; cursor.advance())
        word.push_back(ascii_lower(cursor.peek()));
    const auto found =
        std::find_if(yes_no_words.begin(), yes_no_words.end(),
                     [&](std::string_view yes_no) { return yes_no.starts_with(word); });
    if (found == yes_no_words.end()) {
        report_expected(out, entry, "", "Wert `ja' oder `nein'");
        return whole_parameter;
    }
    value_of<int16_t>(params, entry) = static_cast<int16_t>(found - yes_no_words.begin());
    note_ignored_text(out, entry, cursor);
    return whole_parameter;
}

void show_int_list(const Parameters& params, Output& out, const ParameterEntry& entry, RowToShow) {
    show_name(out, entry.name);
    show_int_values(out, value_of<RoundInts>(params, entry), active_length(params));
}

RowToShow parse_int_list(Parameters& params, ParseReport& out, const ParameterEntry& entry,
                         std::string_view text) {
    return parse_list<RoundInts>(params, out, entry, text);
}

void show_long_list(const Parameters& params, Output& out, const ParameterEntry& entry, RowToShow) {
    show_name(out, entry.name);
    const RoundLongs& list = value_of<RoundLongs>(params, entry);
    const int length = active_length(params);
    for (int i = 0; i < length; ++i)
        out.print(" %4ld", static_cast<long>(list[static_cast<std::size_t>(i)]));
    out.print("\n");
}

RowToShow parse_long_list(Parameters& params, ParseReport& out, const ParameterEntry& entry,
                          std::string_view text) {
    return parse_list<RoundLongs>(params, out, entry, text);
}

}  // namespace kef
