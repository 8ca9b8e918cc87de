#pragma once
// The one source of time. Network time is in double seconds: on a server its monotonic time since start,
// on a client its estimate of the server's time. Tests drive a ManualClock.
#include <chrono>

namespace dm {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// Seconds since construction from the steady clock.
class MonotonicClock final : public Clock {
public:
    MonotonicClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0) : now_(start) {}
    double Now() const override { return now_; }
    void Set(double t) { now_ = t; }
    void Advance(double dt) { now_ += dt; }

private:
    double now_;
};

}  // namespace dm
