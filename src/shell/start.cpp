#include "shell/start.h"

#include "shell/commands.h"
#include "shell/loop.h"
#include "shell/redirect.h"
#include "shell/session.h"
#include "table/trade_table.h"
#include "text/cp437.h"
#include "text/file_name.h"

namespace kef {
namespace {

constexpr const char* default_table_file = "gehawert.dat";

// Runs the command loop on the file that the last `ein` or `durch` opened, if it opened.
// Gives false when the input could not be read.
bool run_opened_file(Session& session) {
    return command_loop(session, session.input.serial) != LoopEnd::read_error;
}

// Returns the input to the stream that was current before a file of the command line was
// opened, when depth streams lay below it. `ende` in a file that the file opened with `ein`
// leaves that one current too; it is closed as well, so the rest of the command file is not
// read in place of the keyboard.
void return_input_to(Session& session, std::size_t depth) {
    while (session.input_stack.size() > depth)
        ein_command(session, "");
}

struct StartState {
    bool interactive = true;
    bool table_given = false;
};

// The result of an option group: go on, or end the program with a status.
struct OptionOutcome {
    bool stop = false;
    int status = 0;
};

OptionOutcome run_option_group(Session& session, StartState& state,
                               const std::vector<std::string>& arguments, std::size_t& index) {
    const std::string& group = arguments[index];
    for (std::size_t i = 1; i < group.size(); ++i) {
        switch (group[i]) {
            case 'V':
                print_version(session.console_out);
                break;
            case 'z':
                state.interactive = false;
                break;
            case 'h':
                return {true, print_usage(session, 0)};
            case 'd': {
                // An empty or blank argument names no file.
                if (index + 1 >= arguments.size() || first_word(arguments[index + 1]).empty()) {
                    session.console_err.error("kef: Option `-d' verlangt einen Dateinamen\n");
                    return {true, print_usage(session, 1)};
                }
                const std::size_t depth = session.input_stack.size();
                durch_command(session, arguments[++index]);
                if (session.last_input_opened) {
                    if (!run_opened_file(session)) return {true, 1};
                    return_input_to(session, depth);
                    aus_command(session, "");
                }
                break;
            }
            default:
                session.console_err.error("kef: unbekannte Option `%s'\n", group.c_str());
                return {true, print_usage(session, 1)};
        }
    }
    return {};
}

}  // namespace

int print_usage(Session& session, int status) {
    Output& err = session.console_err;
    err.print("Aufruf: %s %s\n\n", "kef", " [-Vhz] [-d Datei]... [GHW-Tab\".dat\" | Datei]...");
    err.print("%s\n\n", "Berechne Handelswerte von Kickora-Spielern.");
    err.print("%s\n",
              "Optionen:\n"
              "-V \t\tgibt die Versionsnummer des Programms aus.\n"
              "-h \t\tgibt diese Gebrauchsanweisung aus und beendet kef.\n"
              "-z \t\tbeendet kef sofort nach Bearbeiten der Befehlszeile.\n"
              "-d Datei \tführt `durch Datei' aus.\n"
              "Dateien:\n"
              "GHW-Tab.dat \tliest `GHW-Tab.dat' als Handelswert-Tabelle.\n"
              "Datei \t\tliest `Datei.kef' als kef-Befehle.\n"_cp);
    err.flush();
    return status;
}

namespace {

int run_arguments(Session& session, const std::vector<std::string>& arguments) {
    StartState state;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument.starts_with("-")) {
            const OptionOutcome outcome = run_option_group(session, state, arguments, index);
            if (outcome.stop) return outcome.status;
        } else if (argument.find(".dat") != std::string::npos) {
            ghw_command(session.table, session.files, session.output, session.input.name, argument);
            state.table_given = true;
        } else {
            // The flag tells of this argument only: one without a word opens nothing.
            session.last_input_opened = false;
            const std::size_t depth = session.input_stack.size();
            ein_command(session, argument);
            if (session.last_input_opened) {
                if (!run_opened_file(session)) return 1;
                return_input_to(session, depth);
            }
        }
    }
    if (state.interactive) {
        if (!state.table_given) {
            ghw_command(session.table, session.files, session.output, session.input.name,
                        default_table_file);
        }
        if (command_loop(session, session.input.serial) == LoopEnd::read_error) return 1;
    }
    return 0;
}

}  // namespace

int run_program(Session& session, const std::vector<std::string>& arguments) {
    const int status = run_arguments(session, arguments);
    close_all_streams(session);
    return session.write_failed ? 1 : status;
}

}  // namespace kef
