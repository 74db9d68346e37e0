/*
 * Prompts on the error stream and reads from the current input, so that captured standard output
 * stays free of prompts.
 */
#include "shell/terminal.h"

#include "player/display.h"
#include "shell/session.h"

namespace kef {

void show_prompt(Session& session) {
    if (!session.input_is_console()) return;
    session.console_err.print("(%s) ", player_display(session.player, 255).c_str());
    session.console_err.flush();
}

LineStatus read_input_line(Session& session, std::string& line) {
    return read_line(session.input.file, line);
}

}  // namespace kef
