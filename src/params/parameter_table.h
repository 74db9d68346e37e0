// The parameter table: one row per model parameter (its name, its kind, where its value lives
// in the Parameters record, its bounds and its element count), the lookup of a parameter by an
// abbreviated name, and the helpers that every kind uses to read index prefixes, to find the
// end of a value text and to write its messages. The rows stand in the order of their folded
// names, which the lookup's binary search relies on; the listings follow the same order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "params/parameters.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "text/notes.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// The eight kinds of parameter, by their index in the kind table. The listings tell the row
// kinds (Stärke and Training) apart by these indexes.
enum class KindIndex : uint8_t {
    int_kind = 0,
    real_kind = 1,
    yes_no_kind = 2,
    int_list_kind = 3,
    long_list_kind = 4,
    platz_kind = 5,
    staerke_kind = 6,
    training_kind = 7,
};
inline constexpr std::size_t kind_count = 8;

using StaerkeRows = std::array<RoundInts, staerke_rows>;
using TrainingRows = std::array<RoundInts, training_rows>;

// Where a parameter's value lives: a member of Parameters whose type fits the kind.
using ValueRef = std::variant<int16_t Parameters::*, double Parameters::*, RoundInts Parameters::*,
                              RoundLongs Parameters::*, PlatzSequence Parameters::*,
                              StaerkeRows Parameters::*, TrainingRows Parameters::*>;

struct ParameterEntry {
    const char* name;  // CP437, as shown and typed
    KindIndex kind;
    ValueRef value;
    int16_t min;     // the smallest number stored
    int16_t max;     // the largest number stored
    uint16_t count;  // elements of a list, rows of a row kind, words of a Platz value; else 0
};

inline constexpr std::size_t parameter_count = 18;

inline constexpr std::array<ParameterEntry, parameter_count> parameter_table = {{
    {"A-Feld-Anteil", KindIndex::int_kind, &Parameters::a_feld_anteil, 0, 100, 0},
    {"A-Platz", KindIndex::platz_kind, &Parameters::a_platz, 1, 9, 11},
    {"A-Würfel"_cp, KindIndex::int_kind, &Parameters::a_wuerfel, 11, 100, 0},
    {"Ab-Runde", KindIndex::int_kind, &Parameters::ab_runde, 1, 11, 0},
    {"Anzahl-Runden", KindIndex::int_kind, &Parameters::anzahl_runden, 1, 11, 0},
    {"F-Platz", KindIndex::platz_kind, &Parameters::f_platz, 1, 9, 11},
    {"Geduld", KindIndex::int_kind, &Parameters::geduld, 0, 200, 0},
    {"GHW-Extra", KindIndex::yes_no_kind, &Parameters::ghw_extra, 0, 1, 0},
    {"HIM-Halbe-SWP", KindIndex::real_kind, &Parameters::him_halbe_swp, 0, 100, 0},
    {"In-Abschnitt", KindIndex::int_kind, &Parameters::in_abschnitt, 1, 3, 0},
    {"Letzter-Handel", KindIndex::int_kind, &Parameters::letzter_handel, 1, 11, 0},
    {"Spiele", KindIndex::int_list_kind, &Parameters::spiele, 0, 10, 11},
    {"Stärke"_cp, KindIndex::staerke_kind, &Parameters::staerke, 0, 20, 9},
    {"SWP-Wert", KindIndex::long_list_kind, &Parameters::swp_wert, 0, 100, 11},
    {"T-Platz", KindIndex::platz_kind, &Parameters::t_platz, 1, 9, 11},
    {"T-Würfel"_cp, KindIndex::int_kind, &Parameters::t_wuerfel, 11, 100, 0},
    {"Training", KindIndex::training_kind, &Parameters::training, 0, 1, 6},
    {"TWP-Wert", KindIndex::long_list_kind, &Parameters::twp_wert, 0, 1000, 11},
}};

// The row of Stärke, which the Platz kind shows beneath each sequence.
inline constexpr std::size_t staerke_parameter = 12;

// The value of an entry in a Parameters record; T must be the type of the entry's member.
template <class T>
T& value_of(Parameters& params, const ParameterEntry& entry) {
    return params.*std::get<T Parameters::*>(entry.value);
}
template <class T>
const T& value_of(const Parameters& params, const ParameterEntry& entry) {
    return params.*std::get<T Parameters::*>(entry.value);
}

// Name characters: ASCII letters, "-" and the six umlauts; digits and "ß" are none.
constexpr bool is_name_char(char c) {
    if (is_ascii_letter(c) || c == '-') return true;
    return std::string_view("öäüÖÄÜ"_cp).find(c) != std::string_view::npos;
}

// Folds a name character for comparison: capitals, the umlauts included, become small.
constexpr char fold_char(char c) {
    if (c == "Ä"_cp[0]) return "ä"_cp[0];
    if (c == "Ö"_cp[0]) return "ö"_cp[0];
    if (c == "Ü"_cp[0]) return "ü"_cp[0];
    return ascii_lower(c);
}

// Compares the folded name with the folded word as unsigned bytes, the end of either text
// counting as 0, up to the first difference or the end of the word. Negative when the name
// is smaller, zero when the word is a prefix of the name, positive otherwise.
constexpr int compare_folded(std::string_view name, std::string_view folded_word) {
    for (std::size_t i = 0;; ++i) {
        const auto n = static_cast<unsigned char>(i < name.size() ? fold_char(name[i]) : '\0');
        const auto w = static_cast<unsigned char>(i < folded_word.size() ? folded_word[i] : '\0');
        if (n != w || i >= folded_word.size()) {
            return i >= folded_word.size() ? 0 : (n < w ? -1 : 1);
        }
    }
}

// The first parameter in table order whose name begins with the word, compared folded, or
// nullptr when there is none. Only the first 16 characters of the word take part.
const ParameterEntry* find_parameter(std::string_view word);
// The parameters whose names, or a beginning of them, are fewest typing changes away from the
// word (case and umlauts folded as the lookup folds them), in table order, never empty; how
// many changes that takes in distance.
std::vector<const ParameterEntry*> nearest_parameters(std::string_view word, std::size_t& distance);

// The number of rounds shown and read in every list and row: the value of Anzahl-Runden.
int active_length(const Parameters& params);

// True at the end of a value text: a line end, a carriage return or the end of the string,
// with nothing but blanks and tabs before it.
bool at_value_end(const Cursor& cursor);

// An index prefix "[ k ]" at the very start of a value text.
struct IndexPrefix {
    int conversions = 0;   // 2: "[", k and "]"; 1: "[" and k without "]"; 0: no prefix
    int64_t number = 0;    // k, when read
    double typed = 0;      // k as typed, for the messages
    std::size_t size = 0;  // characters up to and including the "]" (0 unless complete)
    // The element the prefix addresses (k - 1), or 0 without a complete prefix.
    int64_t index() const { return conversions == 2 ? number - 1 : 0; }
};
IndexPrefix parse_index_prefix(std::string_view text);

// Writes the text left-aligned in 16 characters; a longer text is written whole.
void show_name(Output& out, std::string_view text);
// Writes the first n values, each " %4d", then a line end.
void show_int_values(Output& out, const RoundInts& values, int n);

// " [k + 1]" for k >= 0, else the empty text.
std::string element_suffix(int64_t k);
// " [label, k + 1]" for a non-empty label and k >= 0, else the empty text.
std::string cell_suffix(std::string_view label, int64_t k);
// The first 16 characters of the name followed by the first 11 of the suffix.
std::string message_subject(const ParameterEntry& entry, std::string_view suffix);

// "<subject>: Wert <value> außerhalb von [low, high]!"
// Where the parse of a value text writes what it cannot take: each message goes to out, and
// outcome tells the command that the text was refused.
// Text behind a value that the kind does not read is passed over with a note in notes.
struct ParseReport {
    Output& out;
    Outcome outcome = Outcome::ok;
    Notes notes = {};
};

// When the cursor stands before text that is not the end of the value text (at_value_end), a
// note that the text behind the value of entry was passed over.
void note_ignored_text(ParseReport& report, const ParameterEntry& entry, const Cursor& cursor);

void report_out_of_range(ParseReport& report, const ParameterEntry& entry, std::string_view suffix,
                         double value, int64_t low, int64_t high);
// "<name>: <what> <value> außerhalb von [low, high]!"
void report_index_out_of_range(ParseReport& report, const ParameterEntry& entry,
                               std::string_view what, double value, int64_t low, int64_t high);
// "<subject>: <what> erwartet!"
void report_expected(ParseReport& report, const ParameterEntry& entry, std::string_view suffix,
                     std::string_view what);
// "<subject>: <text>!"
void report_failure(ParseReport& report, const ParameterEntry& entry, std::string_view suffix,
                    std::string_view text);

}  // namespace kef
