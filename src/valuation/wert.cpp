#include "valuation/wert.h"

#include <string>

#include "player/display.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "text/numbers.h"
#include "valuation/formulas.h"

namespace kef {
namespace {

// The end of the notes: what kef did with the text.
constexpr const char* passed_over = "übergangen"_cp;

std::string report_display(const PlayerRecord& player) {
    return player_display(player, report_display_limit);
}

std::string report_display_short(const PlayerRecord& player) {
    return player_display_short(player, report_display_limit);
}

// A typed number: -3 (age_not_given) and lower mean "never train"; numbers beyond 16 bits
// keep their side.
int16_t option_number(int64_t typed) {
    if (typed <= age_not_given) return never_trained;
    return clamp16(typed);
}

// The option group that begins at start: up to the next blank, tab or line end.
std::string_view group_at(std::string_view text, std::size_t start) {
    const std::string_view group = text.substr(start);
    return group.substr(0, group.find_first_of(" \t\n\r"));
}

// Sets what an option letter chooses; false for a letter that is no option.
bool apply_option_letter(WertOptions& options, char letter) {
    switch (letter) {
        case 'k':
            options.show_header = true;
            break;
        case 'r':
            options.round_table = true;
            break;
        case 's':
            options.season_table = true;
            break;
        case 'N':
            options.values_only = options.nl_column = true;
            break;
        case 'G':
            options.values_only = options.gh_column = true;
            break;
        case 'R':
            options.values_only = options.rv_column = true;
            break;
        case 'h':
            options.values_only = options.nl_column = options.gh_column = options.rv_column = true;
            break;
        case 't':
            options.train_until_age = never_trained;
            break;
        case 'v':
            options.sell_at_age = no_sale;
            break;
        default:
            return false;
    }
    return true;
}

bool column_shown(const WertOptions& options, bool column) {
    return !options.values_only || column;
}

}  // namespace

WertOptions parse_wert_options(std::string_view text, Notes& notes) {
    WertOptions options;
    Cursor cursor(text);
    int numbers = 0;
    // The characters passed over since the last thing read, for one note on them together.
    std::string passed;
    const auto note_passed = [&] {
        if (passed.empty()) return;
        notes.note("`%.*s' ist weder Zahl noch Option und wurde %s.",
                   static_cast<int>(passed.size()), passed.data(), passed_over);
        passed.clear();
    };
    while (!cursor.at_end()) {
        if (numbers < 2) {
            if (const auto number = cursor.read_integer()) {
                note_passed();
                (numbers++ == 0 ? options.train_until_age : options.sell_at_age) =
                    option_number(*number);
                continue;
            }
        }
        const std::size_t start = cursor.pos();
        if (cursor.take('-')) {
            note_passed();
            while (!cursor.at_end() &&
                   std::string_view(" \t\n").find(cursor.peek()) == std::string_view::npos) {
                if ((find_option(wert_options, cursor.peek()) == nullptr ||
                     !apply_option_letter(options, cursor.peek())) &&
                    scan_space.find(cursor.peek()) == std::string_view::npos) {
                    const std::string_view group = group_at(text, start);
                    notes.note("`%c' in `%.*s' ist keine Option von wert und wurde %s.",
                               cursor.peek(), static_cast<int>(group.size()), group.data(),
                               passed_over);
                }
                cursor.advance();
            }
            continue;
        }
        // A number beyond the second is passed over as its characters are; the note names it.
        if (is_ascii_digit(cursor.peek()) ||
            (cursor.peek() == '+' && is_ascii_digit(cursor.peek(1)))) {
            note_passed();
            cursor.read_integer();
            notes.note("`%.*s' ist mehr als zwei Zahlen und wurde %s.",
                       static_cast<int>(cursor.pos() - start), text.data() + start, passed_over);
            continue;
        }
        const char c = cursor.peek();
        cursor.advance();
        if (scan_space.find(c) != std::string_view::npos) {
            note_passed();
        } else {
            passed.push_back(c);
        }
    }
    note_passed();
    return options;
}

WertOptions parse_wert_options(std::string_view text) {
    Notes none;
    return parse_wert_options(text, none);
}

void print_value_header(Output& out, const WertOptions& options, const PlayerRecord& player) {
    const std::string display = report_display(player);
    const int width = report_label_width(player.name.view(), display);
    out.print("%-*s\t", width, "Spieler");
    if (column_shown(options, options.nl_column)) out.print(" %7s", "NL-Wert");
    if (column_shown(options, options.gh_column)) out.print(" %7s", "GH-Wert");
    if (column_shown(options, options.rv_column)) out.print(" %7s", "RV-Wert");
    out.print("\n");
    out.flush();
}

void print_value_line(Output& out, const WertOptions& options, const PlayerRecord& player,
                      int32_t nl_value, int32_t gh_value, int32_t rv_value) {
    if (!player.name.empty()) {
        out.write(player.name.view());
        out.write("\t");
    }
    out.print("%-8s\t", report_display(player).c_str());
    if (column_shown(options, options.nl_column)) out.print(" %7ld", static_cast<long>(nl_value));
    if (column_shown(options, options.gh_column)) out.print(" %7ld", static_cast<long>(gh_value));
    if (column_shown(options, options.rv_column)) out.print(" %7ld", static_cast<long>(rv_value));
    out.print("\n");
    out.flush();
}

void print_career_sentence(Output& out, const CareerRecord& result, const WertOptions& options) {
    if (result.trained_age <= never_trained) {
        out.print("nicht trainiert");
    } else {
        out.print("trainiert bis Alter %d", result.trained_age);
    }
    // The user dictated the training and the sale was searched.
    if (options.train_until_age != age_not_given && options.sell_at_age == age_not_given) {
        out.print(" (sic!)");
    }
    out.print(", ");
    const std::string display = report_display(result.player);
    if (result.sale_age >= no_sale) {
        out.print("beendet als %s seine Laufbahn", display.c_str());
    } else {
        out.print("wird als %s an die Nichtliga verkauft", display.c_str());
    }
    if (options.sell_at_age != age_not_given) out.print(" (sic!)");
    out.print(".\n");
}

void print_round_table(Output& out, const Parameters& params, const CareerRecord& result) {
    const int rounds = bounded_parameters(params).anzahl_runden;
    out.print("%-5s ", "Runde");
    for (int round = 1; round <= rounds; ++round)
        out.print(" %3d%c", round, ' ');
    out.print("\n");
    for (int season = 0; season < result.season_count && season < season_capacity; ++season) {
        const SeasonEntry& entry = result.seasons[static_cast<std::size_t>(season)];
        out.print("%-5s ", "");
        for (int round = 1; round <= rounds; ++round) {
            const auto index = static_cast<std::size_t>(round - 1);
            out.print(" %3d%c", entry.points[index], entry.trained[index] ? '*' : ' ');
        }
        out.print(" -> %s\n", report_display_short(entry.player).c_str());
    }
}

void print_season_table(Output& out, const CareerRecord& result) {
    out.print("Saisons\n");
    for (int season = 0; season < result.season_count && season < season_capacity; ++season) {
        const SeasonEntry& entry = result.seasons[static_cast<std::size_t>(season)];
        out.print("SWP: %6d, TWP: %5.1f, ", entry.swp_points, entry.twp_points / 100.0);
        out.print("SWP-Wert: %7ld, TWP-Wert: %7ld", static_cast<long>(entry.swp_money),
                  static_cast<long>(entry.twp_money));
        out.print(" -> %s\n", report_display_short(entry.player).c_str());
    }
}

void print_career_totals(Output& out, const CareerSummary& summary) {
    out.print("%-8s\t %7s %7s %7s\n", "", "SWP", "TWP", "NL-Erlös"_cp);
    out.print("%-8s\t %7d %7.1f\n", "WP:", summary.swp_points, summary.twp_points / 100.0);
    out.print("%-8s\t %7ld %7ld %7ld\n", "kKj:", static_cast<long>(summary.swp_money),
              static_cast<long>(summary.twp_money), static_cast<long>(summary.nl_proceeds));
}

int32_t gh_value_now(const TradeValueTable& table, const Parameters& params,
                     const PlayerRecord& player) {
    const Parameters bounded = bounded_parameters(params);
    return bounded.ghw_extra != 0 ? gh_value_extra_of(table, bounded, bounded.ab_runde, player)
                                  : gh_value_of(table, bounded, bounded.ab_runde, player);
}

WertResult wert_command(const PlayerRecord& player, const Parameters& params,
                        const TradeValueTable& table, Output& out, std::string_view rest) {
    Notes none;
    return wert_command(player, params, table, out, rest, none);
}

WertResult wert_command(const PlayerRecord& player, const Parameters& params,
                        const TradeValueTable& table, Output& out, std::string_view rest,
                        Notes& notes) {
    const WertOptions options = parse_wert_options(rest, notes);
    const CareerRecord result =
        options.train_until_age == age_not_given
            ? optimize_career(params, player)
            : dictated_career(params, player, options.train_until_age, options.sell_at_age);
    WertResult valued;
    valued.nl_value = nl_value_of(player);
    valued.gh_value = gh_value_now(table, params, player);
    valued.summary = result.summary;
    valued.trained_age = result.trained_age;
    valued.sale_age = result.sale_age;
    valued.options = options;

    if (!options.values_only || options.show_header) print_value_header(out, options, player);
    print_value_line(out, options, player, valued.nl_value, valued.gh_value,
                     valued.summary.rv_value);
    if (options.values_only) return valued;
    print_career_sentence(out, result, options);
    if (options.round_table) print_round_table(out, params, result);
    if (options.season_table) print_season_table(out, result);
    print_career_totals(out, valued.summary);
    return valued;
}

}  // namespace kef
