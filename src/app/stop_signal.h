#pragma once
// SIGINT and SIGTERM ask a running face to stop: the handler only sets a flag, and the main loop, which
// checks it every frame, does the stopping (saving, closing) on the main thread.
namespace dm::app {

// Installs the handlers; a second signal while stopping is ignored (the save must not be cut short).
void InstallStopSignals();
bool StopRequested();
// Asks the loop to stop as a signal would (the operator's shutdown); StopSignal stays 0.
void RequestStop();
// The signal that asked, for the log line; 0 when none did.
int StopSignal();

}  // namespace dm::app
