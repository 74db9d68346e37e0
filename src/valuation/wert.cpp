/*
 * Turns the text typed after `wert` into a WertOptions, has the player valued with it and prints
 * the report. wert_command runs these steps in that order, so the notes on unusable text arise
 * before the report is written. The options travel inside the WertResult, where the printing
 * functions find them again to choose columns, wording and tables. No value is computed here.
 */
#include "valuation/wert.h"

#include <string>

#include "player/display.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "text/numbers.h"
#include "text/output_buffer.h"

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
    // No typed number may come out as age_not_given, which would mean that nothing was dictated.
    // `-3` and `-7` both give never_trained, `40000` gives 32767. The sale's number passes through
    // here as well.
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
    // t and v write the fields that typed numbers write, so the later one in the text wins: `-t 5`
    // trains until 5, `5 -t` never trains. The column letters add up, so `-NG` shows two columns.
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

// values_only turns the three columns from all shown into only those asked for: `-k` shows three,
// `-NR` shows NL and RV.
bool column_shown(const WertOptions& options, bool column) {
    return !options.values_only || column;
}

}  // namespace

// Text that cannot be used gets a note and the reading goes on behind it. Empty text gives the
// default options: the optimizing search and all three columns.
WertOptions parse_wert_options(std::string_view text, Notes& notes) {
    WertOptions options;
    Cursor cursor(text);
    int numbers = 0;
    // The characters passed over since the last thing read, for one note on them together.
    std::string passed;
    // Called before any other note and once at the end, so the notes follow the order of the text:
    // `x5` notes `x`, then takes 5 as a number.
    const auto note_passed = [&] {
        if (passed.empty()) return;
        notes.note("`%.*s' ist weder Zahl noch Option und wurde %s.",
                   static_cast<int>(passed.size()), passed.data(), passed_over);
        passed.clear();
    };
    while (!cursor.at_end()) {
        // Tried before the '-' below, so `-3` is a number while fewer than two have been read.
        // After two, as in `5 7 -3`, the '-' opens an option group and the 3 is noted as no
        // option.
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
                // The table is asked first, so a letter missing from wert_options changes nothing.
                // A bad letter is noted alone and the group goes on: `-kxr` still sets k and r.
                // Characters of scan_space that do not end the group are skipped without a note.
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
            // The value is dropped; the call serves to move the cursor past the digits, so that
            // cursor.pos() - start is the length to quote, 2 for `12`.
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

ValueColumns value_columns(const WertOptions& options) {
    return {column_shown(options, options.nl_column), column_shown(options, options.gh_column),
            column_shown(options, options.rv_column)};
}

void print_value_header(OutputBuffer& out, ValueColumns columns, std::string_view name,
                        std::string_view display) {
    // The first column covers name and display together, and the value columns repeat the blank
    // and the width 7 of print_value_line, so the two functions must change together.
    out.left("Spieler", report_label_width(name, display)).text('\t');
    if (columns.nl) out.text(' ').right("NL-Wert", 7);
    if (columns.gh) out.text(' ').right("GH-Wert", 7);
    if (columns.rv) out.text(' ').right("RV-Wert", 7);
    out.text('\n');
}

void print_value_line(OutputBuffer& out, ValueColumns columns, std::string_view name,
                      std::string_view display, const WertResult& valued) {
    if (!name.empty()) out.text(name).text('\t');
    out.left(display, 8).text('\t');
    if (columns.nl) out.text(' ').number(valued.nl_value, 7);
    if (columns.gh) out.text(' ').number(valued.gh_value, 7);
    if (columns.rv) out.text(' ').number(valued.summary.rv_value, 7);
    out.text('\n');
}

void print_career_sentence(OutputBuffer& out, const WertResult& valued) {
    const WertOptions& options = valued.options;
    if (valued.trained_age <= never_trained) {
        out.text("nicht trainiert");
    } else {
        out.text("trainiert bis Alter ").number(valued.trained_age);
    }
    // The user dictated the training and the sale was searched.
    if (options.train_until_age != age_not_given && options.sell_at_age == age_not_given) {
        // With both dictated, one mark serves for both: `3` puts it here, `3 5` only at the end of
        // the sentence.
        out.text(" (sic!)");
    }
    // end_player is the player at the sale or after his last season, unlike valued.display, which
    // shows him as he is now.
    const std::string display = report_display(valued.end_player);
    if (valued.sale_age >= no_sale) {
        out.text(", beendet als ").text(display).text(" seine Laufbahn");
    } else {
        out.text(", wird als ").text(display).text(" an die Nichtliga verkauft");
    }
    if (options.sell_at_age != age_not_given) out.text(" (sic!)");
}

std::string career_sentence(const WertResult& valued) {
    std::string sentence;
    OutputBuffer text(sentence);
    print_career_sentence(text, valued);
    // The text must reach sentence before the return, because the returned value is formed before
    // text is destroyed.
    text.flush();
    return sentence;
}

void print_round_table(OutputBuffer& out, const Parameters& params, const CareerRecord& course) {
    // The count indexes points and trained below, so it is taken held within its bounds rather
    // than as given.
    const int rounds = bounded_parameters(params).anzahl_runden;
    out.left("Runde", 5).text(' ');
    for (int round = 1; round <= rounds; ++round)
        out.text(' ').number(round, 3).text(' ');
    out.text('\n');
    for (int season = 0; season < course.season_count && season < season_capacity; ++season) {
        const SeasonEntry& entry = course.seasons[static_cast<std::size_t>(season)];
        // Six blanks match the heading's `Runde` and its blank. Each round then takes five
        // characters in both, the fifth here being the '*' of a trained round.
        out.fill(' ', 6);
        for (int round = 1; round <= rounds; ++round) {
            const auto index = static_cast<std::size_t>(round - 1);
            out.text(' ').number(entry.points[index], 3).text(entry.trained[index] ? '*' : ' ');
        }
        out.text(" -> ").text(report_display_short(entry.player)).text('\n');
    }
}

void print_season_table(OutputBuffer& out, const CareerRecord& course) {
    out.text("Saisons\n");
    for (int season = 0; season < course.season_count && season < season_capacity; ++season) {
        const SeasonEntry& entry = course.seasons[static_cast<std::size_t>(season)];
        out.text("SWP: ").number(entry.swp_points, 6);
        out.text(", TWP: ").tenths(entry.twp_points, 5);
        out.text(", SWP-Wert: ").number(entry.swp_money, 7);
        out.text(", TWP-Wert: ").number(entry.twp_money, 7);
        out.text(" -> ").text(report_display_short(entry.player)).text('\n');
    }
}

void print_career_totals(OutputBuffer& out, const CareerSummary& summary) {
    // Eight characters and a tab stand before the numbers in all three lines: blanks here, `WP:`
    // and `kKj:` padded to eight below.
    out.fill(' ', 8).text('\t');
    out.text(' ').right("SWP", 7).text(' ').right("TWP", 7).text(' ').right("NL-Erlös"_cp, 7);
    out.text("\nWP:     \t ").number(summary.swp_points, 7);
    out.text(' ').tenths(summary.twp_points, 7);
    out.text("\nkKj:    \t ").number(summary.swp_money, 7);
    out.text(' ').number(summary.twp_money, 7).text(' ').number(summary.nl_proceeds, 7);
    out.text('\n');
}

void print_wert_report(Output& out, const Parameters& params, const PlayerRecord& player,
                       const WertResult& valued) {
    const WertOptions& options = valued.options;
    const ValueColumns columns = value_columns(options);
    const std::string_view name = player.name.view();
    const std::string_view display = valued.display;
    OutputBuffer text(out);
    // `-N` prints the bare value line, `-Nk` puts the heading above it.
    if (!options.values_only || options.show_header) {
        print_value_header(text, columns, name, display);
        text.flush();
        out.flush();
    }
    print_value_line(text, columns, name, display, valued);
    text.flush();
    out.flush();
    if (options.values_only) return;
    print_career_sentence(text, valued);
    text.text(".\n");
    // value_player fills the course when tables are asked for, but a result made along a PlanCell
    // lacks it even with r or s set, so both are checked.
    if (valued.course && options.round_table) print_round_table(text, params, *valued.course);
    if (valued.course && options.season_table) print_season_table(text, *valued.course);
    print_career_totals(text, valued.summary);
}

WertResult wert_command(const PlayerRecord& player, const Parameters& params,
                        const TradeValueTable& table, Output& out, std::string_view rest,
                        Notes& notes) {
    // This cache lives for one call; a caller with many players passes its own to the overload
    // below.
    ValuationCache cache;
    return wert_command(cache, player, params, table, out, rest, notes);
}

WertResult wert_command(ValuationCache& cache, const PlayerRecord& player, const Parameters& params,
                        const TradeValueTable& table, Output& out, std::string_view rest,
                        Notes& notes) {
    const WertResult valued =
        value_player(cache, params, table, player, parse_wert_options(rest, notes));
    print_wert_report(out, params, player, valued);
    return valued;
}

}  // namespace kef
