// The kinds whose values are records or tables: the Platz sequences, the rows of required
// strengths (Stärke, addressed by number) and the rows of training flags (Training, addressed
// by an age text).
#include <algorithm>
#include <optional>
#include <string>

#include "params/kinds.h"
#include "player/record.h"

namespace kef {
namespace {

// The separators of a Platz value: "(" before length, ")" before start, "," before
// repeat_from, ":" before the first row entry.
constexpr std::string_view platz_separators = "(),:";
constexpr int platz_head_words = 3;  // length, start, repeat_from
constexpr int64_t max_platz_length = 8;

bool is_platz_separator(char c) {
    return c != '\0' && platz_separators.find(c) != std::string_view::npos;
}

// True when a separator that may stand here (one of right), after blanks, closes the value
// text, as in "(3)": the separator is consumed and the reading ends there without a message,
// since no number was left out. A wrong separator is reported, at the end as anywhere. A run
// of colons counts as one, as the row entries read it.
bool separator_closes_text(Cursor& cursor, std::string_view right) {
    Cursor probe = cursor;
    probe.skip(" \t");
    if (probe.at_end() || right.find(probe.peek()) == std::string_view::npos) return false;
    if (probe.peek() == ':') {
        probe.skip(":");
    } else {
        probe.advance();
    }
    if (!at_value_end(probe)) return false;
    cursor = probe;
    return true;
}

// The letters of an age text between the brackets of a Training prefix, and its room: no age
// text is longer than four letters, so a longer run is no age.
constexpr std::string_view age_letters = "intvxINTVX";
constexpr std::size_t age_text_room = 11;

std::string row_label(int64_t number) {
    return std::to_string(number);
}

std::string bracketed(std::string_view text) {
    return " [" + std::string(text) + "]";
}

// The index of the first column that a row's numbers go to: columns are counted from 1, and
// a first column below 1 is the first.
int64_t column_index(int64_t first_column) {
    return first_column < 1 ? 0 : first_column - 1;
}

// Stores the number read as word f of a Platz value, if it lies from low to high. False when
// it reported why not.
bool store_platz_word(ParseReport& out, const ParameterEntry& entry,
                      std::optional<ScannedInteger> number, PlatzSequence& value, int f,
                      int64_t low, int64_t high) {
    if (!number) {
        report_expected(out, entry, element_suffix(f), "Zahl");
        return false;
    }
    if (*number < low || *number > high) {
        report_out_of_range(out, entry, element_suffix(f), number->typed, low, high);
        return false;
    }
    value.word(f) = static_cast<int16_t>(*number);
    return true;
}

// The head words start and repeat_from, each behind its optional separator ("%d%n"). False
// when it reported a failure.
bool read_platz_head(ParseReport& out, const ParameterEntry& entry, Cursor& cursor,
                     PlatzSequence& value, int& f) {
    while (f < platz_head_words && !at_value_end(cursor)) {
        const std::string_view wanted = platz_separators.substr(static_cast<std::size_t>(f), 1);
        if (separator_closes_text(cursor, wanted)) return true;
        cursor.skip(" \t");
        if (is_platz_separator(cursor.peek())) {
            if (cursor.peek() != wanted[0]) {
                const std::string what = "'" + std::string(wanted) + "' oder ' '";
                report_expected(out, entry, element_suffix(f), what);
                return false;
            }
            cursor.advance();
        }
        if (!store_platz_word(out, entry, cursor.read_integer(), value, f, 1, value.length)) {
            return false;
        }
        ++f;
    }
    return true;
}

// The row entries, each read with "%*[:] %d%n" or else "%d%n": colons directly at the reading
// point may stand before a number, a blank before a colon may not.
void read_platz_rows(ParseReport& out, const ParameterEntry& entry, Cursor& cursor,
                     PlatzSequence& value, int& f) {
    while (f < platz_head_words + value.length && !at_value_end(cursor)) {
        if (separator_closes_text(cursor, ":")) return;
        std::optional<ScannedInteger> number;
        if (cursor.peek() == ':') {
            Cursor after_colons = cursor;
            after_colons.skip(":");
            number = after_colons.read_integer();
            if (number) cursor = after_colons;
        }
        if (!number) number = cursor.read_integer();
        if (!store_platz_word(out, entry, number, value, f, entry.min, entry.max)) return;
        ++f;
    }
    note_ignored_text(out, entry, cursor);
}

using ShowRow = void (*)(const Parameters&, Output&, const ParameterEntry&, int);

// The row kinds show the row given alone, and every row when none is given.
void show_rows(const Parameters& params, Output& out, const ParameterEntry& entry, RowToShow row,
               ShowRow show_row) {
    if (row && *row >= 0 && *row < entry.count) {
        show_row(params, out, entry, *row);
        return;
    }
    for (int each = 0; each < entry.count; ++each)
        show_row(params, out, entry, each);
}

}  // namespace

void show_staerke_row(const Parameters& params, Output& out, const ParameterEntry& entry, int row) {
    show_name(out, std::string(entry.name) + bracketed(row_label(row + 1)));
    show_int_values(out, value_of<StaerkeRows>(params, entry)[static_cast<std::size_t>(row)],
                    active_length(params));
}

void show_training_row(const Parameters& params, Output& out, const ParameterEntry& entry,
                       int row) {
    show_name(out, std::string(entry.name) + bracketed(age_text(training_row_key(row))));
    show_int_values(out, value_of<TrainingRows>(params, entry)[static_cast<std::size_t>(row)],
                    active_length(params));
}

void show_platz(const Parameters& params, Output& out, const ParameterEntry& entry, RowToShow) {
    const PlatzSequence& value = value_of<PlatzSequence>(params, entry);
    const ParameterEntry& staerke = parameter_table[staerke_parameter];
    const int length = std::clamp<int>(value.length, 0, max_platz_length);
    show_name(out, entry.name);
    out.print(" %c%d%c %d%c %d%c", '(', value.length, ')', value.start, ',', value.repeat_from,
              ':');
    for (int i = 0; i < length; ++i)
        out.print(" %4d", value.rows[static_cast<std::size_t>(i)]);
    out.print("\n");
    for (int i = 0; i < length; ++i) {
        const int row = value.rows[static_cast<std::size_t>(i)] - 1;
        if (row >= 0 && row < staerke_rows) show_staerke_row(params, out, staerke, row);
    }
}

// Reads the words of a Platz value from word f on: f comes from an index prefix ("[4]" starts
// at the first row entry) or from a leading separator; length is read only when f is 0.
RowToShow parse_platz(Parameters& params, ParseReport& out, const ParameterEntry& entry,
                      std::string_view text) {
    PlatzSequence& value = value_of<PlatzSequence>(params, entry);
    const IndexPrefix prefix = parse_index_prefix(text);
    if (prefix.conversions == 1) {
        report_expected(out, entry, "", "']'");
        return whole_parameter;
    }
    if (prefix.conversions == 2 && prefix.number < 1) {
        // Such a prefix addresses no word; nothing is stored.
        report_index_out_of_range(out, entry, "Index", prefix.typed, 1, entry.count);
        return whole_parameter;
    }
    // A word beyond the value: nothing to read, and the note says so.
    if (prefix.index() >= entry.count) {
        const std::string_view passed = text.substr(0, text.find_first_of("\r\n"));
        out.notes.note("`%.*s' wurde %s: %s hat nur %d Stellen.", static_cast<int>(passed.size()),
                       passed.data(), "übergangen"_cp, entry.name, entry.count);
        return whole_parameter;
    }
    int f = static_cast<int>(prefix.index());
    Cursor cursor(text);
    cursor.advance(prefix.size);
    if (f == 0) {
        // Any of the four may open the value; it chooses the first word.
        if (separator_closes_text(cursor, platz_separators)) return whole_parameter;
        cursor.skip(" \t");
        if (is_platz_separator(cursor.peek())) {
            f = static_cast<int>(platz_separators.find(cursor.peek()));
            cursor.advance();
        }
    }
    if (f == 0) {
        if (!store_platz_word(out, entry, cursor.read_integer(), value, 0, 1, max_platz_length)) {
            return whole_parameter;
        }
        f = 1;
    }
    if (value.start > value.length) value.start = value.length;
    if (value.repeat_from > value.length) value.repeat_from = value.length;
    if (read_platz_head(out, entry, cursor, value, f))
        read_platz_rows(out, entry, cursor, value, f);
    return whole_parameter;
}

void show_staerke(const Parameters& params, Output& out, const ParameterEntry& entry,
                  RowToShow row) {
    show_rows(params, out, entry, row, show_staerke_row);
}

// Reads "%1[[] %d %1[],]%n", behind a "," the first column "%d %1[]]%n", then the row's
// numbers. Once the row number is known, its row is shown, whatever failed.
RowToShow parse_staerke(Parameters& params, ParseReport& out, const ParameterEntry& entry,
                        std::string_view text) {
    Cursor cursor(text);
    if (!cursor.take('[')) {
        report_expected(out, entry, "", "'['");
        return whole_parameter;
    }
    const std::optional<ScannedInteger> number = cursor.read_integer();
    if (!number) {
        report_expected(out, entry, "", "Zahl");
        return whole_parameter;
    }
    if (*number < 1 || *number > entry.count) {
        report_index_out_of_range(out, entry, "Index", number->typed, 1, entry.count);
        return whole_parameter;
    }
    const auto row = static_cast<int>(*number - 1);
    const std::string suffix = element_suffix(row);
    cursor.skip_space();
    int64_t first_column = 1;
    if (cursor.take(',')) {
        Cursor probe = cursor;
        probe.skip_space();
        if (probe.at_end()) {
            report_failure(out, entry, suffix, "Irgend etwas ist schiefgelaufen");
            return row;
        }
        const std::optional<int64_t> column = cursor.read_integer();
        if (!column) {
            report_expected(out, entry, suffix, "Zahl");
            return row;
        }
        cursor.skip_space();
        if (!cursor.take(']')) {
            report_expected(out, entry, suffix, "']'");
            return row;
        }
        first_column = *column;
    } else if (!cursor.take(']')) {
        report_expected(out, entry, suffix, "',' oder ']'");
        return row;
    }
    RoundInts& cells = value_of<StaerkeRows>(params, entry)[static_cast<std::size_t>(row)];
    fill_values(out, entry, row_label(*number), cursor.rest(), cells, column_index(first_column),
                active_length(params));
    return row;
}

void show_training(const Parameters& params, Output& out, const ParameterEntry& entry,
                   RowToShow row) {
    show_rows(params, out, entry, row, show_training_row);
}

// Reads "%1[[] %[intvxINTVX] %1[],]%n", behind a "," the first column "%d%1[]]%n" (no blank
// before the "]"), then the row's numbers. The row is that of the age; a failure before the
// row's numbers other than a missing "]" or "," behind the age shows the whole parameter.
RowToShow parse_training(Parameters& params, ParseReport& out, const ParameterEntry& entry,
                         std::string_view text) {
    Cursor cursor(text);
    if (!cursor.take('[')) {
        report_expected(out, entry, "", "'['");
        return whole_parameter;
    }
    cursor.skip_space();
    const std::string_view letters = cursor.take_set(age_letters);
    const int16_t age = letters.size() > age_text_room ? no_age : age_from_text(letters);
    if (letters.empty() || age == no_age) {
        report_expected(out, entry, "", "Alter");
        return whole_parameter;
    }
    const std::string_view label = age_text(age);
    const int row = training_row_for(age);
    const std::string suffix = bracketed(label);
    cursor.skip_space();
    int64_t first_column = 1;
    if (cursor.take(',')) {
        const std::optional<int64_t> column = cursor.read_integer();
        if (!column) {
            report_expected(out, entry, suffix, "Zahl");
            return whole_parameter;
        }
        if (!cursor.take(']')) {
            report_expected(out, entry, suffix, "']'");
            return whole_parameter;
        }
        first_column = *column;
    } else if (!cursor.take(']')) {
        report_expected(out, entry, suffix, "']'");
        return row;
    }
    RoundInts& cells = value_of<TrainingRows>(params, entry)[static_cast<std::size_t>(row)];
    fill_values(out, entry, label, cursor.rest(), cells, column_index(first_column),
                active_length(params));
    return row;
}

}  // namespace kef
