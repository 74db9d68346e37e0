#include "params/setze.h"

namespace kef {

void setze_command(Parameters&, Output&, std::string_view) {}

}  // namespace kef
