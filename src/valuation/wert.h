// `wert`: values the current player. Reads the numbers and option letters of the command,
// runs the optimizing or the dictated career search, computes the NL and GH value of the
// player as he is now, and writes the full report or the chosen value columns.
#pragma once

#include <cstdint>
#include <string_view>

#include "params/parameters.h"
#include "player/record.h"
#include "table/trade_table.h"
#include "text/notes.h"
#include "text/options.h"
#include "text/output.h"
#include "valuation/career.h"
#include "valuation/summary.h"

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

// The numbers and letters of one `wert`.
struct WertOptions {
    bool show_header = false;   // k
    bool round_table = false;   // r
    bool season_table = false;  // s
    bool values_only = false;   // N, G, R, h
    bool nl_column = false;
    bool gh_column = false;
    bool rv_column = false;
    int16_t train_until_age = age_not_given;  // first number, or never_trained after t
    int16_t sell_at_age = age_not_given;      // second number, or no_sale after v
};

// What one `wert` valued: the player's NL and GH value now, the chosen career's totals and
// course, and the options it was asked with.
struct WertResult {
    int32_t nl_value = 0;
    int32_t gh_value = 0;
    CareerSummary summary;
    int16_t trained_age = never_trained;  // the last age trained in, or never_trained
    int16_t sale_age = no_sale;           // the age sold at, or no_sale
    WertOptions options;                  // what the `wert` asked for
};

// Reads up to two numbers (a "-" before digits belongs to the number) and groups of option
// letters after a "-"; everything else is passed over, and notes says so: letters that are
// no option, numbers beyond the second, other text.
WertOptions parse_wert_options(std::string_view text, Notes& notes);
WertOptions parse_wert_options(std::string_view text);

// The report lines.
void print_value_header(Output& out, const WertOptions& options, const PlayerRecord& player);
void print_value_line(Output& out, const WertOptions& options, const PlayerRecord& player,
                      int32_t nl_value, int32_t gh_value, int32_t rv_value);
void print_career_sentence(Output& out, const CareerRecord& result, const WertOptions& options);
void print_round_table(Output& out, const Parameters& params, const CareerRecord& result);
void print_season_table(Output& out, const CareerRecord& result);
void print_career_totals(Output& out, const CareerSummary& summary);

// The GH value of the player now, at `Ab-Runde`, in the form `GHW-Extra` chooses.
int32_t gh_value_now(const TradeValueTable& table, const Parameters& params,
                     const PlayerRecord& player);

// The handler of "wert": rest is the text behind the command word, line end included. What
// it passes over of rest, notes says.
WertResult wert_command(const PlayerRecord& player, const Parameters& params,
                        const TradeValueTable& table, Output& out, std::string_view rest,
                        Notes& notes);
WertResult wert_command(const PlayerRecord& player, const Parameters& params,
                        const TradeValueTable& table, Output& out, std::string_view rest);

}  // namespace kef
