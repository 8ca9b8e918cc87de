/*
 * Folds failed sends into occasional warnings: Note writes at most one per interval, and WriteRest
 * flushes whatever is still uncounted.
 */
#include "engine/net/send_failures.h"

#include <cstring>

#include "engine/core/log.h"

namespace dm::net {

void SendFailures::Note(int error, double now) {
    ++total_;
    ++unwritten_;
    lastCause_ = error != 0 ? std::strerror(error) : "unknown cause";
    // Without written_, a first failure at a clock reading under kLineInterval would stay silent.
    if (written_ && now - lastLine_ < kLineInterval) return;
    written_ = true;
    lastLine_ = now;
    Write();
}

void SendFailures::WriteRest() {
    if (unwritten_ > 0) Write();
}

void SendFailures::Write() {
    log::Warning("net: {} datagram(s) to clients could not be sent since the last such line (last cause: {}); "
                 "each costs its connection a resend, the other connections are serviced",
                 unwritten_, lastCause_);
    unwritten_ = 0;
}

}  // namespace dm::net
