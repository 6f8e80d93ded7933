/*
 * Turns SIGINT and SIGTERM into a flag that the loop polls. The handler only writes that flag,
 * because little else is allowed inside a signal handler.
 */
#include "engine/platform/quit_signal.h"

#include <csignal>
#include <utility>

namespace eng {

namespace {

volatile std::sig_atomic_t raised = 0;
bool caught = false;
struct sigaction previous_int {};
struct sigaction previous_term {};

extern "C" void on_quit_signal(int) {
    raised = 1;
}

}  // namespace

void QuitSignal::catch_signals() {
    if (caught) {
        return;
    }
    // Cleared before the handlers go in, so a signal that arrives during setup is not lost.
    raised = 0;
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    // As SDL does: a signal the parent ignores (or someone else handles) is left as it is.
    for (auto [signal, previous] : {std::pair{SIGINT, &previous_int}, std::pair{SIGTERM, &previous_term}}) {
        // A null action only reads the current handler, which `release_signals` later restores.
        sigaction(signal, nullptr, previous);
        if (previous->sa_handler == SIG_DFL) {
            sigaction(signal, &action, nullptr);
        }
    }
    caught = true;
}

void QuitSignal::release_signals() {
    if (!caught) {
        return;
    }
    sigaction(SIGINT, &previous_int, nullptr);
    sigaction(SIGTERM, &previous_term, nullptr);
    caught = false;
}

bool QuitSignal::is_raised() {
    return raised != 0;
}

}  // namespace eng
