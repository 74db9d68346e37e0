#include "params/parameter_table.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kef {
namespace {

// The lookup's binary search needs the rows in ascending order of their folded names.
constexpr bool folded_names_ascend() {
    for (std::size_t row = 1; row < parameter_table.size(); ++row) {
        const std::string_view before = parameter_table[row - 1].name;
        const std::string_view name = parameter_table[row].name;
        const std::size_t common = std::min(before.size(), name.size());
        std::size_t i = 0;
        while (i < common && fold_char(before[i]) == fold_char(name[i]))
            ++i;
        // One name is a prefix of the other: the shorter must stand first, and two names that fold
        // alike are rejected.
        if (i == common) {
            if (before.size() >= name.size()) return false;
            continue;
        }
        // Compared unsigned, as compare_folded does, because umlauts lie above 127 and would sort
        // before the letters where char is signed.
        if (static_cast<unsigned char>(fold_char(before[i])) >
            static_cast<unsigned char>(fold_char(name[i]))) {
            return false;
        }
    }
    return true;
}
static_assert(folded_names_ascend(), "the parameter table must be sorted by folded name");

// The member type that each kind's operations expect, as an index into ValueRef.
constexpr std::size_t value_type_of(KindIndex kind) {
    switch (kind) {
        case KindIndex::int_kind:
            return 0;
        case KindIndex::real_kind:
            return 1;
        case KindIndex::yes_no_kind:
            return 0;
        case KindIndex::int_list_kind:
            return 2;
        case KindIndex::long_list_kind:
            return 3;
        case KindIndex::platz_kind:
            return 4;
        case KindIndex::staerke_kind:
            return 5;
        case KindIndex::training_kind:
            return 6;
    }
    // No alternative of ValueRef has this index, so a kind without a case fails the check below.
    return 99;
}

constexpr bool values_fit_kinds() {
    for (const ParameterEntry& entry : parameter_table) {
        if (entry.value.index() != value_type_of(entry.kind)) return false;
    }
    // A row inserted before Stärke shifts its position; the build then stops until
    // staerke_parameter is adjusted.
    return parameter_table[staerke_parameter].kind == KindIndex::staerke_kind;
}
static_assert(values_fit_kinds(), "every parameter's value must fit its kind");

// The word's room: no parameter name is longer, so the rest of a word cannot match anyway.
constexpr std::size_t name_word_room = 16;

}  // namespace

const ParameterEntry* find_parameter(std::string_view word) {
    std::string folded(word.substr(0, name_word_room));
    for (char& c : folded)
        c = fold_char(c);
    // The first row whose folded name does not sort before the word begins with it if any does.
    const auto row = std::lower_bound(parameter_table.begin(), parameter_table.end(), folded,
                                      [](const ParameterEntry& entry, const std::string& name) {
                                          return compare_folded(entry.name, name) < 0;
                                      });
    if (row == parameter_table.end() || compare_folded(row->name, folded) != 0) return nullptr;
    return &*row;
}

namespace {

// The fewest single characters to insert, remove or replace to turn a into b.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = fold_char(c);
    return out;
}

}  // namespace

std::vector<const ParameterEntry*> nearest_parameters(std::string_view word,
                                                      std::size_t& distance) {
    const std::string typed = folded(word.substr(0, 2 * name_word_room));
    std::vector<const ParameterEntry*> nearest;
    // Fewest changes to a beginning of the name (a name may be abbreviated), then fewest to the
    // whole name.
    std::pair<std::size_t, std::size_t> best = {SIZE_MAX, SIZE_MAX};
    for (const ParameterEntry& entry : parameter_table) {
        const std::string name = folded(entry.name);
        std::size_t changes = SIZE_MAX;
        for (std::size_t length = 1; length <= name.size(); ++length) {
            changes =
                std::min(changes, edit_distance(typed, std::string_view(name).substr(0, length)));
        }
        const std::pair<std::size_t, std::size_t> rank = {changes, edit_distance(typed, name)};
        if (rank < best) {
            best = rank;
            nearest.clear();
        }
        if (rank == best) nearest.push_back(&entry);
    }
    distance = best.first;
    return nearest;
}

int active_length(const Parameters& params) {
    // The clamp keeps a count outside the range from leading past the end of a round array.
    return std::clamp<int>(params.anzahl_runden, 0, max_rounds);
}

// Only peeks, so the cursor stays where it was and the caller can read on from there.
bool at_value_end(const Cursor& cursor) {
    std::size_t ahead = 0;
    while (cursor.peek(ahead) == ' ' || cursor.peek(ahead) == '\t')
        ++ahead;
    const char c = cursor.peek(ahead);
    return c == '\r' || c == '\n' || c == '\0';
}

// Reads "[ %d %1[]]%n".
void note_ignored_text(ParseReport& report, const ParameterEntry& entry, const Cursor& cursor) {
    if (at_value_end(cursor)) return;
    std::string_view text = cursor.rest();
    // Without the min, a position of npos would make substr throw.
    text = text.substr(std::min(text.size(), text.find_first_not_of(" \t")));
    text = text.substr(0, text.find_first_of("\r\n"));
    report.notes.note("`%.*s' hinter dem Wert von %s wurde %s.", static_cast<int>(text.size()),
                      text.data(), entry.name, "übergangen"_cp);
}

// "[ 3 ] 7" gives number 3, size 5 and index() 2. The number is not checked against a range here:
// "[0]" gives index() -1, so callers test it before they use it.
IndexPrefix parse_index_prefix(std::string_view text) {
    IndexPrefix prefix;
    Cursor cursor(text);
    if (!cursor.take('[')) return prefix;
    cursor.skip_space();
    const std::optional<ScannedInteger> number = cursor.read_integer();
    if (!number) return prefix;
    prefix.number = number->value;
    prefix.typed = number->typed;
    // Set before the bracket is sought, so that "[3" stays distinguishable from a text without a
    // prefix.
    prefix.conversions = 1;
    cursor.skip_space();
    if (!cursor.take(']')) return prefix;
    prefix.conversions = 2;
    prefix.size = cursor.pos();
    return prefix;
}

void show_name(Output& out, std::string_view text) {
    out.print("%-16.*s", static_cast<int>(text.size()), text.data());
}

void show_int_values(Output& out, const RoundInts& values, int n) {
    for (int i = 0; i < n && i < max_rounds; ++i)
        out.print(" %4d", values[static_cast<std::size_t>(i)]);
    out.print("\n");
}

std::string element_suffix(int64_t k) {
    if (k < 0) return "";
    return " [" + std::to_string(k + 1) + "]";
}

std::string cell_suffix(std::string_view label, int64_t k) {
    if (label.empty() || k < 0) return "";
    return " [" + std::string(label) + ", " + std::to_string(k + 1) + "]";
}

// A suffix longer than 11 characters loses its end, closing bracket included.
std::string message_subject(const ParameterEntry& entry, std::string_view suffix) {
    return std::string(std::string_view(entry.name).substr(0, 16)) +
           std::string(suffix.substr(0, 11));
}

void report_out_of_range(ParseReport& report, const ParameterEntry& entry, std::string_view suffix,
                         double value, int64_t low, int64_t high) {
    // Nothing here sets the outcome back to ok, so one refusal marks the whole report.
    report.outcome = Outcome::refused;
    report.out.print("%s: Wert %g %s [%lld, %lld]!\n", message_subject(entry, suffix).c_str(),
                     value, "außerhalb von"_cp, static_cast<long long>(low),
                     static_cast<long long>(high));
}

void report_index_out_of_range(ParseReport& report, const ParameterEntry& entry,
                               std::string_view what, double value, int64_t low, int64_t high) {
    report.outcome = Outcome::refused;
    report.out.print("%s: %.*s %g %s [%lld, %lld]!\n", entry.name, static_cast<int>(what.size()),
                     what.data(), value, "außerhalb von"_cp, static_cast<long long>(low),
                     static_cast<long long>(high));
}

void report_expected(ParseReport& report, const ParameterEntry& entry, std::string_view suffix,
                     std::string_view what) {
    report.outcome = Outcome::refused;
    report.out.print("%s: %.*s erwartet!\n", message_subject(entry, suffix).c_str(),
                     static_cast<int>(what.size()), what.data());
}

void report_failure(ParseReport& report, const ParameterEntry& entry, std::string_view suffix,
                    std::string_view text) {
    report.outcome = Outcome::refused;
    report.out.print("%s: %.*s!\n", message_subject(entry, suffix).c_str(),
                     static_cast<int>(text.size()), text.data());
}

}  // namespace kef
