// `wert`: values the current player. Reads the numbers and option letters of the command,
// values him with value_player (valuation.h) and writes the full report or the chosen value
// columns.
#pragma once

#include <string>
#include <string_view>

#include "params/parameters.h"
#include "player/record.h"
#include "table/trade_table.h"
#include "text/notes.h"
#include "text/options.h"
#include "text/output.h"
#include "text/output_buffer.h"
#include "valuation/career.h"
#include "valuation/summary.h"
#include "valuation/valuation.h"

namespace kef {

// The letters of `wert`, each of its own effect on the options below; a letter given that is
// no row is passed over with a note.
inline constexpr CommandOption wert_options[] = {
    {'k', OptionWord::none, "Kopfzeile"},
    {'r', OptionWord::none, "Tabelle der Runden"},
    {'s', OptionWord::none, "Tabelle der Saisons"},
    {'N', OptionWord::none, "NL-Wert"},
    {'G', OptionWord::none, "GH-Wert"},
    {'R', OptionWord::none, "RV-Wert"},
    {'h', OptionWord::none, "alle drei"},
    {'t', OptionWord::none, "Alter des Trainings"},
    {'v', OptionWord::none, "Alter des Verkaufs"},
};
// Up to two numbers: the age trained until and the age sold at.
inline constexpr CommandSyntax wert_syntax{wert_options, {2, "Alter"}};

// Reads up to two numbers (a "-" before digits belongs to the number) and groups of option
// letters after a "-"; everything else is passed over, and notes says so: letters that are
// no option, numbers beyond the second, other text.
WertOptions parse_wert_options(std::string_view text, Notes& notes);

// The pieces of a valuation's report. Every report that shows them (`wert`, `plan`) prints
// them through these.

// The value columns a report shows.
struct ValueColumns {
    bool nl = true;
    bool gh = true;
    bool rv = true;
};
// The columns of a `wert`: all three, or those its letters N, G, R and h chose.
ValueColumns value_columns(const WertOptions& options);

// The value header: "Spieler" padded to the width of the name, a tab and the display, a tab,
// and the heading of each column.
void print_value_header(OutputBuffer& out, ValueColumns columns, std::string_view name,
                        std::string_view display);
// The value line: the name and a tab (nothing without a name), the display padded to 8
// characters, a tab, and the value of each column.
void print_value_line(OutputBuffer& out, ValueColumns columns, std::string_view name,
                      std::string_view display, const WertResult& valued);
// The career sentence without its full stop ("nicht trainiert, beendet als M X 2 seine
// Laufbahn"), with " (sic!)" behind what the valuation's options dictated: written
// into a buffer, or as one text.
void print_career_sentence(OutputBuffer& out, const WertResult& valued);
std::string career_sentence(const WertResult& valued);

void print_round_table(OutputBuffer& out, const Parameters& params, const CareerRecord& course);
void print_season_table(OutputBuffer& out, const CareerRecord& course);
void print_career_totals(OutputBuffer& out, const CareerSummary& summary);

// The report of a `wert` of player that gave valued.
void print_wert_report(Output& out, const Parameters& params, const PlayerRecord& player,
                       const WertResult& valued);

// The handler of "wert": parses rest (the text behind the command word, line end included),
// values the player and prints the report. What it passes over of rest, notes says.
WertResult wert_command(const PlayerRecord& player, const Parameters& params,
                        const TradeValueTable& table, Output& out, std::string_view rest,
                        Notes& notes);
// The same, with what earlier valuations under the same parameters computed.
WertResult wert_command(ValuationCache& cache, const PlayerRecord& player, const Parameters& params,
                        const TradeValueTable& table, Output& out, std::string_view rest,
                        Notes& notes);

}  // namespace kef
