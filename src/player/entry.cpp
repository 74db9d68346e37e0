#include "player/entry.h"

namespace kef {

void enter_player(PlayerRecord&, AutoNameCounters&, int16_t, std::string_view) {}

}  // namespace kef
