// The console seam: the prompt before each line read from the console, and the reading of a
// line from the current input. Everything the program knows about the terminal stays here.
#pragma once

#include <string>

#include "text/files.h"

namespace kef {

class Session;

// Writes the prompt "(display) " of the current player to the console's error stream when
// the input is the console's standard input.
void show_prompt(Session& session);

// Reads the next line of the current input.
LineStatus read_input_line(Session& session, std::string& line);

}  // namespace kef
