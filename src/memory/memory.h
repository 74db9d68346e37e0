// The value memory: the last valuation ("Aktuell") and a running store ("Speicher"), the
// `memory` command, and the purchase comparison `kauf`.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/output.h"
#include "valuation/summary.h"

namespace kef {

// The values and totals of one valuation, or their running sum.
struct ValueSummary {
    int16_t swp_points = 0;
    int32_t swp_money = 0;
    int16_t twp_gain_points = 0;
    int32_t twp_gain_money = 0;
    int16_t twp_loss_points = 0;
    int32_t twp_loss_money = 0;
    int32_t nl_proceeds = 0;
    int32_t money = 0;
    int32_t nl_value = 0;
    int32_t gh_value = 0;
    int32_t rv_value = 0;

    friend bool operator==(const ValueSummary&, const ValueSummary&) = default;
};

struct ValueMemory {
    ValueSummary current_result;
    ValueSummary value_store;
};

// Stores the result of a valuation as "Aktuell".
void set_current_result(ValueMemory& memory, int32_t nl_value, int32_t gh_value,
                        const CareerSummary& summary);

// The handlers of "memory" and "kauf": rest is the text behind the command word.
void memory_command(ValueMemory& memory, Output& out, std::string_view rest);
void kauf_command(const ValueMemory& memory, Output& out, std::string_view rest);

}  // namespace kef
