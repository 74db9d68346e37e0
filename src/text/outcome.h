// What a command's work came to. Every command hands back its Outcome; the command loop alone
// turns it into the stop of option -e and the exit status, so a message is never counted by
// what was printed.
#pragma once

namespace kef {

enum class Outcome {
    ok,       // the command did its work (or had nothing to do)
    noted,    // it did its work but passed over part of its input; a note said which
    refused,  // it refused its input with a message and changed nothing
    failed,   // a file could not be read or written; the message says which
    lost,     // what a command wrote to an output stream was lost: the run ends with status 1
};

// True when the outcome is an error that ends the run under -e.
constexpr bool is_error(Outcome outcome) {
    return outcome != Outcome::ok;
}

// The worse of two outcomes, for a command that does several steps: lost output outweighs a
// failure, a failure a refusal, a refusal a note, and each of them success.
constexpr Outcome worse(Outcome a, Outcome b) {
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

}  // namespace kef
