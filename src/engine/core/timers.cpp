#include "engine/core/timers.h"

namespace dm {

TimerId Timers::Add(double due, double interval, std::function<void()> fn, const TimerOwner* owner) {
    TimerId id = nextId_++;
    Entry e{due, nextOrder_++, id, interval, std::move(fn), {}, owner != nullptr};
    if (owner) e.owner = owner->Token();
    live_.emplace(id, Liveness{e.owned, e.owner});
    queue_.push(std::move(e));
    return id;
}

TimerId Timers::After(double now, double delay, std::function<void()> fn, const TimerOwner* owner) {
    return Add(now + delay, -1, std::move(fn), owner);
}

TimerId Timers::Every(double now, double delay, double interval, std::function<void()> fn,
                      const TimerOwner* owner) {
    return Add(now + delay, interval > 0 ? interval : 0, std::move(fn), owner);
}

void Timers::Cancel(TimerId id) {
    live_.erase(id);
}

size_t Timers::Pending() const {
    size_t n = 0;
    for (const auto& [id, liveness] : live_) n += !liveness.owned || !liveness.owner.expired();
    return n;
}

void Timers::RunDue(double now) {
    // A repeating timer with interval 0 is re-queued for the next call, not this one.
    std::vector<Entry> repeat;
    while (!queue_.empty() && queue_.top().due <= now) {
        Entry e = queue_.top();
        queue_.pop();
        if (!live_.count(e.id)) continue;
        if (e.owned && e.owner.expired()) {
            live_.erase(e.id);
            continue;
        }
        if (e.interval < 0) live_.erase(e.id);
        e.fn();
        if (e.interval >= 0) {
            if (!live_.count(e.id)) continue;  // cancelled from inside its own call
            e.due = e.interval > 0 ? e.due + e.interval : now;
            e.order = nextOrder_++;
            if (e.interval > 0 && e.due > now) queue_.push(std::move(e));
            else repeat.push_back(std::move(e));
        }
    }
    for (auto& e : repeat) {
        // A timer that fell behind by several intervals runs once per call rather than in a burst.
        if (e.interval > 0) e.due = now + e.interval;
        queue_.push(std::move(e));
    }
}

}  // namespace dm
