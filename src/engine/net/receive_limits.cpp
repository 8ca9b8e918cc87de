/*
 * Decides whether a received message is handled, dropped or ends its connection. The token buckets
 * refill only when asked, from the time since their last use, so no timer runs. Admit counts each
 * refusal under its kind for DropSummary and charges it to the forgiveness bucket, which gives
 * Close once empty.
 */
#include "engine/net/receive_limits.h"

#include <algorithm>
#include <utility>

namespace dm::net {

bool TokenBucket::Take(const Budget& budget, double now) {
    if (!budget.Limited()) return true;
    // Room for at least one token, or a rate without a burst would pass nothing: 10 per second
    // with burst 0 passes one about every 0.1 s.
    const double capacity = std::max(1.0, budget.burst);
    if (!started_) {
        started_ = true;
        tokens_ = capacity;
    } else if (now > last_) {
        tokens_ = std::min(capacity, tokens_ + (now - last_) * budget.perSecond);
    }
    // Keeps the later time, or a clock stepping back would have the same span credited twice.
    last_ = std::max(last_, now);
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
}

bool TokenBucket::Full(const Budget& budget, double now) const {
    if (!started_ || !budget.Limited()) return true;
    const double capacity = std::max(1.0, budget.burst);
    return tokens_ + std::max(0.0, now - last_) * budget.perSecond >= capacity;
}

ConnectionGuard::Kind& ConnectionGuard::KindOf(uint32_t key, const char* name) {
    for (Kind& kind : kinds_)
        if (kind.key == key) return kind;
    // Growing the vector can move its elements, which ends any Kind& obtained earlier.
    return kinds_.emplace_back(Kind{key, name ? name : "?", {}, 0});
}

ConnectionGuard::Verdict ConnectionGuard::Admit(uint32_t key, const char* name, const Budget& kindBudget) {
    const double now = Now();
    Kind& kind = KindOf(key, name);
    // The kind's bucket first: a flood of one kind must not empty the budget the others share. A key of
    // the layer above is a kind within a message that was counted already.
    const bool message = key < kFirstUserBudgetKey;
    if (kind.bucket.Take(kindBudget, now) && (!message || all_.Take(limits_.messages, now))) return Verdict::Take;
    ++kind.dropped;
    ++dropped_;
    // With the default 10 per second and burst 100, 100 drops at one instant give Drop, the 101st
    // Close.
    return forgiven_.Take(limits_.forgivenDrops, now) ? Verdict::Drop : Verdict::Close;
}

bool ConnectionGuard::MayWarn(size_t* heldBack) {
    const double now = Now();
    if (!warned_ || now - warningIntervalStart_ >= limits_.warningInterval) {
        warned_ = true;
        warningIntervalStart_ = now;
        warningsInInterval_ = 0;
        // Written only when an interval opens, so the caller sets it to 0 first.
        if (heldBack) *heldBack = TakeHeldBack();
    }
    if (warningsInInterval_ < limits_.warningsPerInterval) {
        ++warningsInInterval_;
        return true;
    }
    ++heldBack_;
    return false;
}

size_t ConnectionGuard::TakeHeldBack() { return std::exchange(heldBack_, 0); }

std::string ConnectionGuard::DropSummary() const {
    std::vector<const Kind*> dropped;
    for (const Kind& kind : kinds_)
        if (kind.dropped > 0) dropped.push_back(&kind);
    // Stable: kinds with equal drops stay in the order first seen.
    std::stable_sort(dropped.begin(), dropped.end(), [](const Kind* a, const Kind* b) { return a->dropped > b->dropped; });
    std::string text;
    for (const Kind* kind : dropped) {
        if (!text.empty()) text += ", ";
        text += std::to_string(kind->dropped) + " " + kind->name;
    }
    return text;
}

}  // namespace dm::net
