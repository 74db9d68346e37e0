#include "console/signals.h"

#include <poll.h>

#include <atomic>
#include <csignal>

namespace kef {
namespace {

// Lock-free, so the handler may write it.
std::atomic<int> arrived{0};
static_assert(std::atomic<int>::is_always_lock_free);

// SIGQUIT (Ctrl-\) and SIGPIPE (the reader of kef's output went away, as `head` does) end kef
// as the others do, and nothing written so far is lost.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

void note_signal(int signal) {
    // A SIGINT gives way to a signal that must end kef; the first of those stays.
    int expected = 0;
    if (!arrived.compare_exchange_strong(expected, signal) && expected == SIGINT) {
        arrived.compare_exchange_strong(expected, signal);
    }
}

}  // namespace

void catch_ending_signals() {
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    add_ending_signals(action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read returns with EINTR
    for (const int signal : ending_signals) {
        struct sigaction before {};
        if (sigaction(signal, &action, &before) != 0 || before.sa_handler != SIG_IGN) continue;
        // A signal ignored when kef started (under nohup, as a background job) stays ignored;
        // one that came in the moment it was caught is forgotten with it.
        sigaction(signal, &before, nullptr);
        int expected = signal;
        arrived.compare_exchange_strong(expected, 0);
    }
}

int ending_signal() {
    return arrived.load();
}

void add_ending_signals(sigset_t& set) {
    for (const int signal : ending_signals)
        sigaddset(&set, signal);
}

bool note_broken_pipe(std::FILE* out, std::FILE* err) {
    bool broken = false;
    for (std::FILE* stream : {out, err}) {
        if (stream == nullptr || !ferror_unlocked(stream)) continue;
        // A pipe without a reader reports an error to poll at once; a full disk or a closed
        // descriptor does not.
        pollfd probe{fileno(stream), 0, 0};
        if (probe.fd >= 0 && poll(&probe, 1, 0) == 1 && (probe.revents & POLLERR) != 0)
            broken = true;
    }
    if (broken) note_signal(SIGPIPE);
    return broken;
}

void end_by_arrived_signal() {
    const int signal = ending_signal();
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
}

void forget_interrupt() {
    int expected = SIGINT;
    arrived.compare_exchange_strong(expected, 0);
}

}  // namespace kef
