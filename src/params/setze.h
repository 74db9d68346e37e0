// `setze` and "=": show and change the model parameters.
#pragma once

#include <string_view>

#include "params/parameters.h"
#include "text/output.h"

namespace kef {

// The handler of "setze" and "=": rest is the text behind the command word, line end included.
void setze_command(Parameters& params, Output& out, std::string_view rest);

}  // namespace kef
