#pragma once
// Main-thread timers: delayed calls, repeating calls and cancellation. A timer may be tied to an owner
// (a TimerOwner member of some object); when the owner is destroyed its timers end with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

namespace dm {

using TimerId = uint64_t;

// Put one in an object whose timers must not outlive it.
class TimerOwner {
public:
    TimerOwner() : token_(std::make_shared<char>(0)) {}
    TimerOwner(const TimerOwner&) : TimerOwner() {}  // a copied object owns no timers of the original
    TimerOwner& operator=(const TimerOwner&) { return *this; }
    std::weak_ptr<void> Token() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

class Timers {
public:
    // Calls `fn` once at `now + delay` (at the first RunDue at or after that time).
    TimerId After(double now, double delay, std::function<void()> fn, const TimerOwner* owner = nullptr);
    // Calls `fn` first at `now + delay`, then every `interval` seconds. An interval <= 0 calls it once per RunDue.
    TimerId Every(double now, double delay, double interval, std::function<void()> fn,
                  const TimerOwner* owner = nullptr);
    void Cancel(TimerId id);
    // Runs every timer due at `now`, earliest first; timers added while running wait for the next call
    // when they are due later, and run in the same call when they are already due.
    void RunDue(double now);
    // Timers that will still run: neither done, nor cancelled, nor ended with their owner.
    size_t Pending() const;

private:
    struct Entry {
        double due;
        uint64_t order;  // keeps equal due times in the order they were added
        TimerId id;
        double interval;  // < 0: one shot
        std::function<void()> fn;
        std::weak_ptr<void> owner;
        bool owned;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    TimerId Add(double due, double interval, std::function<void()> fn, const TimerOwner* owner);

    std::priority_queue<Entry, std::vector<Entry>, Later> queue_;
    struct Liveness {
        bool owned;
        std::weak_ptr<void> owner;
    };
    std::unordered_map<TimerId, Liveness> live_;  // queued and not cancelled
    TimerId nextId_ = 1;
    uint64_t nextOrder_ = 0;
};

}  // namespace dm
