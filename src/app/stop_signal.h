#pragma once
// SIGINT and SIGTERM ask a running face to stop: the handler only sets a flag, and the main loop, which
// checks it every frame, does the stopping (saving, closing) on the main thread.
namespace dm::app {

// Installs the handlers; a second signal while stopping is ignored (the save must not be cut short).
void InstallStopSignals();
bool StopRequested();
// The signal that asked, for the log line; 0 when none did.
int StopSignal();

}  // namespace dm::app
