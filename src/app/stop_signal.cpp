/*
 * Turns SIGINT and SIGTERM, or a call to RequestStop, into flags that StopRequested reads.
 */
#include "app/stop_signal.h"

#include <csignal>

namespace dm::app {

namespace {
volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t stopAsked = 0;

extern "C" void OnStopSignal(int signal) {
    // Keeps the first signal, so StopSignal reports the one that began the stop.
    if (stopSignal == 0) stopSignal = signal;
}
}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return stopSignal != 0 || stopAsked != 0; }
void RequestStop() { stopAsked = 1; }
int StopSignal() { return stopSignal; }

}  // namespace dm::app
