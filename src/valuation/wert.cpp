#include "valuation/wert.h"

namespace kef {

WertResult wert_command(const PlayerRecord&, const Parameters&, const TradeValueTable&, Output&,
                        std::string_view) {
    return {};
}

}  // namespace kef
