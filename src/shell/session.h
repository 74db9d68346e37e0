// The run's state in its three parts, and the context that a command runs in.
//
// - the Streams (streams/streams.h): the current input and output, their stacks and names,
//   the open-file policy, the console's files, the character setting and the terminal;
// - the Workbench: the domain state that commands read and change;
// - the RunPolicy: what the command line asked of the run as a whole.
//
// main builds the Streams over the console and the real file system, tests over memory
// streams and an in-memory file system; the program start builds the policy from the command
// line and a fresh workbench, and runs the commands in the Session of the three.
#pragma once

#include <set>
#include <string>

#include "params/parameters.h"
#include "player/entry.h"
#include "player/record.h"
#include "squad/squad_file.h"
#include "squad/squad_list.h"
#include "squad/work.h"
#include "streams/streams.h"
#include "table/trade_table.h"
#include "text/notes.h"
#include "valuation/valuation.h"
#include "value_memory/memory.h"

namespace kef {

// The domain state: the current player, the model's parameters, the trade value table, the
// value memory, the squad list, the automatic-name counters, the current player's name as
// typed and where the squad's databases live.
struct Workbench {
    PlayerRecord player;
    Parameters params;
    TradeValueTable table = builtin_trade_value_table;
    ValueMemory memory;
    SquadList squad;  // the last valuation of every player valued in the run
    AutoNameCounters auto_names;
    // The current player's name as it was typed last, for the squad's files.
    TypedName typed_name;
    // The current player's last entry line was not taken whole: his row is marked.
    bool entry_passed_over = false;
    // The names as typed whose letters that CP437 lacks were said at the terminal, once each.
    std::set<std::string> names_said;
    // The season of the squad, from 1; `runde` moves it on.
    int16_t season = 1;
    // Where the squad's databases live (main: the host's files, which SQLite opens itself),
    // and the clock that dates their snapshots.
    DatabaseSetup databases;
    // What the valuations under the current parameters share.
    ValuationCache valuations;

    // Keeps what a valuation of the current player gave: as the value memory's "Aktuell", and
    // as his row of the squad list (with the `wert` words and his name as typed).
    void record_valuation(const WertResult& valued);
};

// What the command line asked of the whole run.
struct RunPolicy {
    // Option -e: the first command that reports an error ends the program with status 2.
    bool stop_on_error = false;
    // Notes on input that a command passed over go to the console's error stream: at an
    // interactive terminal, with -w, and under -e (where each note is an error).
    bool give_notes = false;
    // kef runs at an interactive terminal: what it says there only for the user's eyes (a
    // name's letters that CP437 lacks) goes to the console's error stream.
    bool at_terminal = false;
};

// The parts of the workbench that the squad's commands work on.
inline SquadWork squad_work(Workbench& bench) {
    return {bench.squad,  bench.player, bench.typed_name, bench.entry_passed_over,
            bench.params, bench.table,  bench.season,     bench.valuations};
}

// The context of a command: the three parts of the run.
struct Session {
    Streams& streams;
    Workbench& bench;
    const RunPolicy& policy;

    // The worst outcome of the run so far: the exit status follows from it.
    Outcome worst = Outcome::ok;

    // Takes the outcome of a step of the run (a command, an argument, the closing of the
    // files) into the run's worst; true under -e when it is an error.
    bool stops_after(Outcome outcome) {
        worst = worse(worst, outcome);
        return policy.stop_on_error && is_error(outcome);
    }
    // The exit status of a run that ended with status: 1 once output was lost, however the
    // run ended, so that a lost report never passes for success.
    int exit_status(int status) const { return worst == Outcome::lost ? 1 : status; }
    // The notes of one command: to the console's error stream when the run gives notes.
    Notes notes() const { return policy.give_notes ? Notes(streams.console_err()) : Notes(); }
};

}  // namespace kef
