#include "shell/loop.h"

#include <string>

#include "shell/commands.h"
#include "shell/redirect.h"
#include "shell/session.h"
#include "shell/terminal.h"
#include "text/cp437.h"
#include "text/cursor.h"

namespace kef {

bool run_command_line(Session& session, std::string_view line) {
    Cursor cursor(line);
    cursor.skip_space();
    if (cursor.at_end()) {
        // Blank lines of a command file reappear as empty lines in the output.
        if (!session.input_is_console()) session.output.print("\n");
        return false;
    }
    const std::string_view command = cursor.rest();
    const LookupResult found = lookup_command(command, session.output);
    if (found.code == CommandCode::ende) return true;
    dispatch_command(session, found.code, command.substr(found.word_length));
    return false;
}

LoopEnd command_loop(Session& session, int stop_serial) {
    std::string line;
    for (;;) {
        show_prompt(session);
        const LineStatus status = read_input_line(session, line);
        if (status == LineStatus::error) {
            session.output.print("%s\n", "Nächste Zeile kann nicht gelesen werden."_cp);
            return LoopEnd::read_error;
        }
        if (status == LineStatus::end) {
            if (session.input.serial == stop_serial || session.input_stack.empty()) {
                return LoopEnd::stream_ended;
            }
            ein_command(session, "");
            continue;
        }
        const bool ende = run_command_line(session, line);
        check_console_output(session);
        if (ende) return LoopEnd::ende;
    }
}

}  // namespace kef
