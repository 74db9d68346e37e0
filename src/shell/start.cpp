#include "shell/start.h"

#include "console/signals.h"
#include "console/terminal.h"
#include "io/file_name.h"
#include "shell/commands.h"
#include "shell/loop.h"
#include "shell/session.h"
#include "streams/redirect.h"
#include "table/trade_table.h"
#include "text/cp437.h"

namespace kef {
namespace {

constexpr const char* default_table_file = "gehawert.dat";

// One thing the command line asks for.
struct StartStep {
    enum class Kind {
        version,            // -V: the version lines on the console
        usage,              // -h: the usage text; the start ends with status 0
        help,               // --help: the usage text on standard output; status 0
        version_only,       // --version: the version lines; the start ends with status 0
        unknown_option,     // the option error line for the group, the usage text, status 1
        missing_file_name,  // -d without a file name: its message, the usage text, status 1
        durch_file,         // -d and a file: `durch` with it, then its loop
        table_file,         // an argument with ".dat": `ghw` with it
        command_file,       // any other argument: `ein` with it, then its loop
        line_end_in_name,   // a file's argument that holds a line end: refused, an error
    };
    Kind kind;
    DecodedLine argument;  // the file name, or the option group of an unknown option
};

// What the command line asks for, collected before any of it runs.
struct CommandLine {
    // In the order of the arguments; a step that ends the start is the last.
    std::vector<StartStep> steps;
    bool interactive = true;     // off after -z
    bool table_given = false;    // an argument named a ".dat" file, loaded or not
    bool stop_on_error = false;  // -e: the first error ends the program, wherever -e stands
    bool notes = false;          // -w: notes on passed-over input also without a terminal
};

// A file's argument is read as the first word of a line, so a line end in it would cut the
// name there and name another file: such an argument names none.
bool holds_line_end(const DecodedLine& argument) {
    return argument.text.find('\n') != std::string::npos;
}

// An argument as the messages show it: a line end in it as "\n".
std::string shown_argument(const DecodedLine& argument) {
    std::string shown;
    for (const char c : argument.text) {
        if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    return shown;
}

// Goes through the arguments from left to right. Each letter of an option group is an option;
// -d takes the next argument as its file, even when more letters follow it. The collection
// ends at the first step that ends the start, since nothing after it runs.
CommandLine collect_arguments(const std::vector<DecodedLine>& arguments) {
    CommandLine line;
    const auto add = [&](StartStep::Kind kind, const DecodedLine& argument = {}) {
        line.steps.push_back({kind, argument});
    };
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const DecodedLine& decoded = arguments[index];
        const std::string& argument = decoded.text;
        // The two long options that every program answers, each on standard output and
        // ending the start. Any other argument that begins with "--" stays an option group,
        // whose letter "-" is unknown.
        if (argument == "--help") {
            add(StartStep::Kind::help);
            return line;
        }
        if (argument == "--version") {
            add(StartStep::Kind::version_only);
            return line;
        }
        if (!argument.starts_with("-")) {
            if (holds_line_end(decoded)) {
                add(StartStep::Kind::line_end_in_name, decoded);
            } else if (argument.find(".dat") != std::string::npos) {
                add(StartStep::Kind::table_file, decoded);
                line.table_given = true;
            } else {
                add(StartStep::Kind::command_file, decoded);
            }
            continue;
        }
        for (std::size_t i = 1; i < argument.size(); ++i) {
            switch (argument[i]) {
                case 'V':
                    add(StartStep::Kind::version);
                    break;
                case 'z':
                    line.interactive = false;
                    break;
                case 'e':
                    line.stop_on_error = true;
                    break;
                case 'w':
                    line.notes = true;
                    break;
                case 'h':
                    add(StartStep::Kind::usage);
                    return line;
                case 'd':
                    // An empty or blank argument names no file.
                    if (index + 1 >= arguments.size() ||
                        first_word(arguments[index + 1].text).empty()) {
                        add(StartStep::Kind::missing_file_name);
                        return line;
                    }
                    ++index;
                    add(holds_line_end(arguments[index]) ? StartStep::Kind::line_end_in_name
                                                         : StartStep::Kind::durch_file,
                        arguments[index]);
                    break;
                default:
                    add(StartStep::Kind::unknown_option, decoded);
                    return line;
            }
        }
    }
    return line;
}

// The exit status that the end of a command loop imposes on the program, or 0 when the start
// goes on.
int status_after(LoopEnd end) {
    switch (end) {
        case LoopEnd::read_error:
            return 1;
        case LoopEnd::error_stop:
            return 2;
        case LoopEnd::signal:
            return status_after_signal(ending_signal());
        case LoopEnd::stream_ended:
        case LoopEnd::ende:
            break;
    }
    return 0;
}

// Runs the command loop on the command file that the start just opened, then returns the
// input to the stream that was current before it, when depth streams lay below that. `ende`
// in a file that the file opened with `ein` leaves that one current too; it is closed as
// well, so the rest of the command file is not read in place of the keyboard. Returns the
// status that ends the program (a read error, an error under -e, or a signal), or 0.
int run_opened_file(Session& session, std::size_t depth) {
    Streams& streams = session.streams;
    if (const int status = status_after(command_loop(session, streams.input().serial))) {
        return status;
    }
    while (streams.input_depth() > depth)
        ein_file(streams, {});
    return 0;
}

// The file name that a step's argument names (its first word), in both spellings.
FileName file_name_of(const StartStep& step) {
    return file_name_of(first_word(LineText(step.argument)));
}

// Under -e: true when what the start did for one argument came to an error; the console's
// error stream is then told which one.
bool stopped_at_argument(Session& session, Outcome outcome, const StartStep& step) {
    if (!session.stops_after(outcome)) return false;
    session.streams.console_err().print("kef: Abbruch nach einem Fehler im Argument `%s'.\n",
                                        shown_argument(step.argument).c_str());
    return true;
}

// Runs the steps in their order, then, unless -z, the keyboard loop. Returns the exit status.
int run_arguments(Session& session, const CommandLine& line) {
    Streams& streams = session.streams;
    Workbench& bench = session.bench;
    for (const StartStep& step : line.steps) {
        const std::size_t depth = streams.input_depth();
        Outcome outcome = Outcome::ok;
        switch (step.kind) {
            case StartStep::Kind::version:
                print_version(streams.console_out());
                break;
            case StartStep::Kind::usage:
                return print_usage(streams.console_err(), 0);
            case StartStep::Kind::help:
                return print_usage(streams.console_out(), 0);
            case StartStep::Kind::version_only:
                print_version(streams.console_out());
                return 0;
            case StartStep::Kind::unknown_option:
                streams.console_err().print("kef: unbekannte Option `%s'\n",
                                            step.argument.text.c_str());
                return print_usage(streams.console_err(), 1);
            case StartStep::Kind::missing_file_name:
                streams.console_err().print("kef: Option `-d' verlangt einen Dateinamen\n");
                return print_usage(streams.console_err(), 1);
            case StartStep::Kind::durch_file: {
                const Redirected opened = durch_file(streams, file_name_of(step));
                if (stopped_at_argument(session, opened.outcome, step)) return 2;
                if (opened.opened) {
                    if (const int status = run_opened_file(session, depth)) return status;
                    outcome = aus_command(streams, LineText());
                }
                break;
            }
            case StartStep::Kind::line_end_in_name:
                streams.console_err().print(
                    "kef: Argument `%s' hat ein Zeilenende und nennt keine Datei.\n",
                    shown_argument(step.argument).c_str());
                outcome = Outcome::failed;
                break;
            case StartStep::Kind::table_file:
                outcome = ghw_command(bench.table, streams.files(), streams.out(),
                                      streams.input_name(), file_name_of(step))
                              .outcome;
                break;
            case StartStep::Kind::command_file: {
                const Redirected opened = ein_file(streams, file_name_of(step));
                if (stopped_at_argument(session, opened.outcome, step)) return 2;
                // Output redirections that the file made stay in force after it.
                if (opened.opened) {
                    if (const int status = run_opened_file(session, depth)) return status;
                }
                break;
            }
        }
        // The table's load, or the output file of -d that could not be written.
        if (stopped_at_argument(session, outcome, step)) return 2;
    }
    if (line.interactive) {
        if (!line.table_given) {
            // Without gehawert.dat kef works on with its built-in table, as it always does: only
            // a file that is there but cannot be read as a table stops the run under -e.
            const std::string default_table(default_table_file);
            const GhwResult loaded =
                ghw_command(bench.table, streams.files(), streams.out(), streams.input_name(),
                            {default_table, host_spelling(streams.charset(), default_table)});
            if (loaded.opened && session.stops_after(loaded.outcome)) {
                streams.console_err().print("kef: Abbruch nach einem Fehler beim Laden von `%s'.\n",
                                            default_table_file);
                return 2;
            }
        }
        return status_after(command_loop(session, streams.input().serial));
    }
    return 0;
}

}  // namespace

int print_usage(Output& err, int status) {
    err.print("Aufruf: %s %s\n\n", "kef", " [-Vehwz] [-d Datei]... [GHW-Tab\".dat\" | Datei]...");
    err.print("%s\n\n", "Berechne Handelswerte von Kickora-Spielern.");
    err.print("%s\n",
              "Optionen:\n"
              "-V \t\tgibt die Versionsnummer des Programms aus.\n"
              "-h \t\tgibt diese Gebrauchsanweisung aus und beendet kef.\n"
              "-z \t\tbeendet kef sofort nach Bearbeiten der Befehlszeile.\n"
              "-e \t\tbeendet kef beim ersten Fehler mit Status 2.\n"
              "-w \t\tgibt Hinweise auf übergangene Eingaben auch ohne Terminal aus.\n"
              "-d Datei \tführt `durch Datei' aus.\n"
              "Dateien:\n"
              "GHW-Tab.dat \tliest `GHW-Tab.dat' als Handelswert-Tabelle.\n"
              "Datei \t\tliest `Datei.kef' als kef-Befehle.\n"_cp);
    err.flush();
    return status;
}

int run_program(Streams& streams, const std::vector<std::string>& arguments,
                const DatabaseSetup& databases) {
    // Each argument is decoded as a line read is; a file name reaches the host as given.
    std::vector<DecodedLine> decoded;
    for (const std::string& argument : arguments)
        decoded.push_back(decode_line(streams.charset(), argument));
    const CommandLine line = collect_arguments(decoded);
    // At a terminal nobody relies on the bytes of the error stream, so notes are always given
    // there; elsewhere only when asked for, and under -e, where each is an error.
    const bool at_terminal = streams.terminal() != nullptr && streams.terminal()->interactive();
    const RunPolicy policy{line.stop_on_error, line.notes || line.stop_on_error || at_terminal,
                           at_terminal};
    Workbench bench;
    bench.databases = databases;
    Session session{streams, bench, policy};
    const int status = run_arguments(session, line);
    session.stops_after(streams.close_all());
    if (ending_signal() != 0) return status_after_signal(ending_signal());
    return session.exit_status(status);
}

}  // namespace kef
