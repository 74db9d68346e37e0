/*
 * Splits the change of a player's three values between a snapshot and now by valuing four times
 * and moving one group of causes at each step. The snapshot is first read back from its texts:
 * season_before gives its season, model_of its parameters and table, valued_player_of the player
 * and his words. split_change then makes the four valuations, and the parts are the differences of
 * neighbouring results. For printing, split_number_width has to run over the splits first, since
 * the title and the value lines share the width it returns.
 */
#include "squad/change_split.h"

#include <algorithm>
#include <cstdio>

#include "params/setze.h"
#include "player/entry.h"
#include "squad/liste_forms.h"
#include "squad/revalue.h"
#include "squad/runde.h"
#include "text/cp437.h"
#include "text/cursor.h"

namespace kef {
namespace {

// A text of the database (UTF-8) in CP437, as kef reads its lines.
std::string cp437_of(std::string_view utf8) {
    std::string text;
    // A text that utf8_to_cp437 refuses is passed on with its bytes as they are, so the caller
    // gets a text in either case.
    return utf8_to_cp437(utf8, text) ? text : std::string(utf8);
}

ValueTriple values_of(const WertResult& valued) {
    return {valued.nl_value, valued.gh_value, valued.summary.rv_value};
}

ValueTriple value(const ValuedPlayer& valued, const Parameters& params,
                  const TradeValueTable& table) {
    return values_of(value_with_words(valued.player, valued.words, params, table));
}

std::string change_text(int64_t change) {
    std::string text;
    // Zero takes the plain form, since %+lld would print it as +0; 25 becomes +25 and -25 stays
    // -25.
    append_format(text, change == 0 ? "%lld" : "%+lld", static_cast<long long>(change));
    return text;
}

constexpr const char* value_names[] = {"NL-Wert", "GH-Wert", "RV-Wert"};
// "  RV-Wert": the first column of a value line.
constexpr int value_label_width = 9;

}  // namespace

Parameters parameters_from_text(std::string_view utf8_text) {
    Parameters params;
    Output none;
    const std::string text = cp437_of(utf8_text);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        // setze_command gets each line as if typed behind the command word, with a leading blank
        // and a closing newline. Its notes go to quiet and are dropped, and the loop goes on with
        // the next line.
        const std::string line = " " + std::string(rest.substr(0, end)) + "\n";
        // The last line may lack its newline: end is then rest.size(), and end + 1 would reach
        // past the text.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.find_first_not_of(" \n") == std::string::npos) continue;
        Notes quiet;
        setze_command(params, none, line, quiet);
    }
    return params;
}

std::optional<TradeValueTable> trade_table_from_text(std::string_view utf8_text) {
    // "Handelswert-Tabelle", the line of the levels, then one line per age: its name and
    // fourteen values.
    TradeValueTable table{};
    // Starts at -2 so that the title and the line of the levels pass unread and row 0 is the first
    // age.
    int row = -2;
    std::string_view rest = utf8_text;
    while (!rest.empty() && row < trade_table_rows) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (row >= 0) {
            Cursor cursor(line);
            cursor.skip_space();
            // Steps over the letters of the age's name, so that read_integer starts at the first
            // value.
            cursor.take_set("tTnIVX");
            for (int column = 0; column < trade_table_columns; ++column) {
                const std::optional<int64_t> number = cursor.read_integer();
                // A line with too few numbers, a blank one among the ages included, makes the
                // whole text no table.
                if (!number) return std::nullopt;
                table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                    static_cast<int32_t>(std::clamp<int64_t>(*number, INT32_MIN, INT32_MAX));
            }
        }
        ++row;
    }
    if (row < trade_table_rows) return std::nullopt;
    return table;
}

SplitModel model_of(const SnapshotHeader& header, int16_t season, const SplitModel& reference) {
    SplitModel model;
    model.season = season;
    model.params =
        model_parameters(header.parameters) == model_parameters(parameter_text(reference.params))
            ? reference.params
            : parameters_from_text(header.parameters);
    // Set after the choice above, because reference carries the round and section of now; without
    // this the snapshot's player would be valued in the wrong week.
    model.params.ab_runde = header.round;
    model.params.in_abschnitt = header.section;
    if (header.trade_values == trade_value_text(reference.table)) {
        model.table = reference.table;
    } else {
        // A text that gives no table falls back to reference's, so the Modell part then holds no
        // change of the table.
        model.table = trade_table_from_text(header.trade_values).value_or(reference.table);
    }
    return model;
}

int16_t season_before(const SnapshotHeader& header, const SplitModel& now) {
    if (header.season) return *header.season;
    // Seen from round 2 of season 3, a snapshot of round 10 gives season 2, and one of round 2 or
    // 1 gives season 3.
    return header.round > now.params.ab_runde ? static_cast<int16_t>(now.season - 1) : now.season;
}

ValuedPlayer valued_player_of(const SnapshotRow& row) {
    ValuedPlayer valued;
    std::string_view line = row.entry_line;
    if (line.starts_with(':')) line.remove_prefix(1);
    AutoNameCounters names;
    Notes quiet;
    enter_player(valued.player, names, 1, cp437_of(line), quiet);
    std::string_view words = row.wert_line;
    if (words.starts_with("wert")) words.remove_prefix(4);
    valued.words = cp437_of(words);
    return valued;
}

ValueSplit split_change(const ValuedPlayer& then, const SplitModel& model_then,
                        const ValuedPlayer& now, const SplitModel& model_now) {
    // The model of then at the round, section and season of now.
    Parameters later = model_then.params;
    later.ab_runde = model_now.params.ab_runde;
    later.in_abschnitt = model_now.params.in_abschnitt;
    ValuedPlayer aged = then;
    // Runs once per season gained: from season 1 to 3 he ages two classes, within one season not
    // at all. The player of now is valued as entered, so an entry that was not aged shows up in
    // the Spieler part.
    for (int season = model_then.season; season < model_now.season; ++season)
        aged.player = one_class_older(aged.player);

    ValueSplit split;
    // Each valuation appears once with plus and once with minus in the sum of the parts, so only
    // now - then remains. With then 800, aged 780, entered 900 and now 870 the parts are -20, +120
    // and -30, together +70.
    split.then = value(then, model_then.params, model_then.table);
    split.aged = value(aged, later, model_then.table);
    split.entered = value(now, later, model_then.table);
    split.now = value(now, model_now.params, model_now.table);
    return split;
}

std::size_t split_number_width(const std::vector<ValueSplit>& splits) {
    // 7 is the length of "Spieler", the longest heading.
    std::size_t width = 7;
    for (const ValueSplit& split : splits) {
        for (std::size_t v = 0; v < 3; ++v) {
            for (const int64_t number :
                 {split.now[v], split.change(v), split.time(v), split.player(v), split.model(v)}) {
                // The value now is measured with a sign it is printed without, so 1234567 counts
                // as 8 characters; the column can be one wider than needed, not narrower.
                width = std::max(width, change_text(number).size());
            }
        }
    }
    return width;
}

void print_split_title(Output& out, std::size_t number_width) {
    const int w = static_cast<int>(number_width);
    out.print("%-*s %*s %*s %*s %*s %*s\n", value_label_width, "", w, "Wert", w, "+/-", w, "Zeit",
              w, "Spieler", w, "Modell");
}

void print_split_lines(Output& out, const ValueSplit& split, std::size_t number_width) {
    const int w = static_cast<int>(number_width);
    for (std::size_t v = 0; v < 3; ++v) {
        // Two blanks and a name padded to 7 fill the 9 columns that the title leaves empty, so the
        // numbers stand under their headings.
        out.print("  %-*s %*lld %*s %*s %*s %*s\n", value_label_width - 2, value_names[v], w,
                  static_cast<long long>(split.now[v]), w, change_text(split.change(v)).c_str(), w,
                  change_text(split.time(v)).c_str(), w, change_text(split.player(v)).c_str(), w,
                  change_text(split.model(v)).c_str());
    }
}

}  // namespace kef
