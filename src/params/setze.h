// `setze` and "=": show and change the model parameters.
#pragma once

#include <string_view>

#include "params/parameters.h"
#include "text/notes.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// The handler of "setze" and "=": rest is the text behind the command word, line end included.
// A name word alone shows its parameter; with a value text, the text is read into the
// parameter first, and the parameter is shown afterwards whether that succeeded or not. No
// name word lists the parameters, or with "=" the rows of Stärke and Training. Gives refused
// for an unknown name or a value text that was not taken. Text behind a value that its kind
// does not read is passed over, and notes says so (noted).
Outcome setze_command(Parameters& params, Output& out, std::string_view rest, Notes& notes);

// Shows every parameter but Stärke and Training, in table order.
void list_parameters(const Parameters& params, Output& out);
// Shows the rows of Stärke, then those of Training.
void list_row_parameters(const Parameters& params, Output& out);

}  // namespace kef
