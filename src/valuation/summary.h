// The totals of one simulated career.
#pragma once

#include <cstdint>

namespace kef {

struct CareerSummary {
    int16_t swp_points = 0;
    int32_t swp_money = 0;
    int16_t twp_points = 0;  // hundredths of a training point
    int32_t twp_money = 0;
    int32_t nl_proceeds = 0;  // the discounted NL value at the sale, 0 without a sale
    int32_t rv_value = 0;     // swp_money + twp_money + nl_proceeds

    friend bool operator==(const CareerSummary&, const CareerSummary&) = default;
};

}  // namespace kef
