// The value memory: the last valuation ("Aktuell") and a running store ("Speicher"), the
// `memory` command, and the purchase comparison `kauf`.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/notes.h"
#include "text/options.h"
#include "text/outcome.h"
#include "text/output.h"
#include "valuation/summary.h"

namespace kef {

// The values and totals of one valuation, or their running sum. One valuation's points fit in
// 16 bits and its money in 32, but a sum of many does not: the fields are 64 bits wide, so that
// a store of positive values never shows a negative total.
struct ValueSummary {
    int64_t swp_points = 0;
    int64_t swp_money = 0;
    int64_t twp_gain_points = 0;  // hundredths
    int64_t twp_gain_money = 0;
    int64_t twp_loss_points = 0;  // hundredths
    int64_t twp_loss_money = 0;
    int64_t nl_proceeds = 0;
    int64_t money = 0;
    int64_t nl_value = 0;
    int64_t gh_value = 0;
    int64_t rv_value = 0;

    friend bool operator==(const ValueSummary&, const ValueSummary&) = default;
};

struct ValueMemory {
    ValueSummary current_result;
    ValueSummary value_store;
};

// Stores the result of a valuation as "Aktuell".
void set_current_result(ValueMemory& memory, int32_t nl_value, int32_t gh_value,
                        const CareerSummary& summary);

// Field by field, all eleven fields, in 64 bits.
void add_summary(ValueSummary& store, const ValueSummary& result);
void subtract_summary(ValueSummary& store, const ValueSummary& result);
// Every field 0, then `money` = amount.
void reset_summary(ValueSummary& summary, int32_t amount);
// The five lines of a summary under label: the values with `money` added, then the points
// and money of the career.
void show_summary(Output& out, const ValueSummary& summary, const char* label);

// How many percent price lies above value: (price - value) * 100 / value, the difference
// wrapping in 32 bits. value must not be 0.
double percent_difference(int32_t value, int32_t price);

// The letters of "memory = -NGR", each a value of the store, shown in this order.
inline constexpr CommandOption memory_options[] = {
    {'N', OptionWord::none, "NL-Wert"},
    {'G', OptionWord::none, "GH-Wert"},
    {'R', OptionWord::none, "RV-Wert"},
};

// The handlers of "memory" and "kauf": rest is the text behind the command word.
// memory: nothing shows "Aktuell"; "+", "-" add or take away `current_result` or an amount;
// "'" resets the store to an amount; "=" shows "Speicher", "= -NGR" its chosen values.
// What it passes over of rest, notes says.
Outcome memory_command(ValueMemory& memory, Output& out, std::string_view rest, Notes& notes);
// kauf: the price against the RV and GH value of `current_result`. Without a price it compares
// nothing, and notes says so.
Outcome kauf_command(const ValueMemory& memory, Output& out, std::string_view rest, Notes& notes);

}  // namespace kef
