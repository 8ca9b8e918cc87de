#pragma once
// Datagrams the kernel refused to send (a host firewall or connection tracking dropping the server's own
// packets, a route gone). Each failure costs one peer one datagram, which ENet's reliability sends again
// or, if sending keeps failing, ends in that peer's timeout: it is that connection's problem alone. The
// count goes to the log once per interval, however many there are.
#include <cstdint>
#include <string>

namespace dm::net {

class SendFailures {
public:
    // Seconds between two lines.
    static constexpr double kLineInterval = 10.0;

    // One failed send at `now` (seconds), with the system's error number. Writes a line when the last one
    // was kLineInterval ago or more, counting the failures since.
    void Note(int error, double now);
    // Writes the failures not written yet, if any (at the server's stop).
    void WriteRest();
    uint64_t Total() const { return total_; }

private:
    void Write();

    uint64_t total_ = 0;
    uint64_t unwritten_ = 0;
    std::string lastCause_;
    bool written_ = false;
    double lastLine_ = 0;
};

}  // namespace dm::net
