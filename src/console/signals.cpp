#include "console/signals.h"

#include <atomic>
#include <csignal>

namespace kef {
namespace {

// Lock-free, so the handler may write it.
std::atomic<int> arrived{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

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
    for (const int signal : ending_signals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read returns with EINTR
    for (const int signal : ending_signals) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int ending_signal() {
    return arrived.load();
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
