// The signals that end kef cleanly: SIGINT, SIGTERM, SIGHUP (a closed terminal), SIGQUIT
// (Ctrl-\) and SIGPIPE (the reader of kef's output has gone). This file is the one list of
// them; the line editor asks it for the signals that must end its wait for a key. Their
// handler only notes the signal; it does not restart a blocking read, so a read of the console
// returns at once. The command loop then stops before its next command, the program ends by
// its normal path (every output file flushed and closed, the history saved), and then by the
// signal itself, so that its parent sees status 128 + the signal's number and a shell script
// that runs kef stops at Ctrl-C as it would without the handler. SIGINT at the line editor only
// discards the line being typed.
//
// The note is the one piece of state outside the Session: a signal handler can reach nothing
// else. Tests never install the handlers, so for them no signal ever arrives.
#pragma once

#include <csignal>
#include <cstdio>

namespace kef {

// Installs the handlers, except for a signal that the process was started to ignore (as under
// nohup). Called once, at the start of the program.
void catch_ending_signals();

// The signal that arrived, or 0 while none did.
int ending_signal();

// Adds the signals that end kef to set.
void add_ending_signals(sigset_t& set);

// Notes SIGPIPE as arrived when out or err, the console's streams as the host opened them
// (nullptr or a stream without a descriptor is passed over), has failed because it writes to
// a pipe that nobody reads any more. That is what a write meets when kef was started with
// SIGPIPE ignored; kef then ends as by the signal. Gives whether it did. Costs nothing while
// neither stream has failed.
bool note_broken_pipe(std::FILE* out, std::FILE* err);

// Forgets an arrived SIGINT, which the line editor has taken as "discard this line". Any other
// signal stays noted.
void forget_interrupt();

// The exit status of a program ended by signal: 128 + its number.
inline int status_after_signal(int signal) {
    return 128 + signal;
}

// When a signal that ends kef has arrived, ends the process by it, with its default action.
// Called last of all, when everything is written and closed; returns when no signal has
// arrived.
void end_by_arrived_signal();

}  // namespace kef
