#pragma once
// What a server accepts from one client: a token bucket per kind of message (and per command, for the
// layer above) and one for all its messages, so that a client sending far more than an honest one ever
// does costs the server a counter per message instead of the handler's work. What is over a budget is
// dropped; a connection that keeps being over it is closed (OverBudget) with one line that counts what
// it lost. Warnings about one connection are rate-limited the same way: a few lines per interval, then a
// count of the ones not written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/peer_timeouts.h"

namespace dm::net {

// A rate with a burst: `burst` at once from a full bucket, then `perSecond` on average. Zero for both
// means no limit.
struct Budget {
    double perSecond = 0;
    double burst = 0;
    bool Limited() const { return perSecond > 0 || burst > 0; }
};

class TokenBucket {
public:
    // Takes one token at time `now` (seconds); false when the bucket is empty. Full at first use.
    bool Take(const Budget& budget, double now);
    // Would be full at `now`: forgetting it changes nothing.
    bool Full(const Budget& budget, double now) const;

private:
    double tokens_ = 0;
    double last_ = 0;
    bool started_ = false;
};

struct ReceiveLimits {
    // Every message of one connection, batched ones one by one; none by default.
    Budget messages = {};
    // Drops a connection is forgiven: its bursts over a budget. Past them it is closed.
    Budget forgivenDrops{10, 100};
    // Warnings about one connection: this many per interval are written, the rest counted.
    size_t warningsPerInterval = 5;
    double warningInterval = 10;
};

// What a server takes in of connect attempts before ENet gives them a peer (engine/net/connect_gate.h).
struct ConnectGateOptions {
    Budget attempts = {};            // over every address; none: no limit
    Budget attemptsPerAddress = {};  // from one IP address; none: no limit
    double halfOpenSeconds = 0;      // 0: ENet's own timeouts (up to 30 s, with retransmissions)
    double logInterval = 10;         // seconds between two lines about refused attempts
    // What a connected peer outlasts and how long its resends wait at most (engine/net/peer_timeouts.h).
    PeerTimeouts peerTimeouts = {};
};

// Connect attempts refused before they had a peer, over a server's run.
struct ConnectStats {
    uint64_t refusedRate = 0;         // over the attempts of every address together
    uint64_t refusedAddressRate = 0;  // over the attempts of one address
    uint64_t refusedFull = 0;         // every peer of the table was in use
    uint64_t Total() const { return refusedRate + refusedAddressRate + refusedFull; }
};

// The budgets of one connection. Keys name a kind of message: message ids, which also count against the
// connection's budget for all messages, and from kFirstUserBudgetKey up kinds the layer above tells apart
// within one message id (the game's commands), which have only their own.
constexpr uint32_t kFirstUserBudgetKey = 0x10000;

class ConnectionGuard {
public:
    // `clock`: the server's time in seconds, read at every check; it must outlive the guard.
    ConnectionGuard(const ReceiveLimits& limits, const double* clock) : limits_(limits), clock_(clock) {}

    enum class Verdict : uint8_t { Take, Drop, Close };
    // One message of kind `key` (named `name`, for the summary) within the connection's budget and
    // `kindBudget`: Take; over either: Drop, counted; Close once the drops are more than forgiven.
    Verdict Admit(uint32_t key, const char* name, const Budget& kindBudget);
    // Another warning about this connection may be written now. When a new interval begins after warnings
    // were held back, `heldBack` says how many (the caller writes one line about them).
    bool MayWarn(size_t* heldBack);
    // Warnings held back and not yet reported; reading them clears the count.
    size_t TakeHeldBack();

    uint64_t Dropped() const { return dropped_; }
    // "12,000 CmdMoved, 345 CharacterDeleteMsg": the drops by kind, most first.
    std::string DropSummary() const;

private:
    struct Kind {
        uint32_t key;
        const char* name;
        TokenBucket bucket;
        uint64_t dropped = 0;
    };
    Kind& KindOf(uint32_t key, const char* name);
    double Now() const { return clock_ ? *clock_ : 0.0; }

    const ReceiveLimits& limits_;
    const double* clock_;
    TokenBucket all_;
    TokenBucket forgiven_;
    std::vector<Kind> kinds_;  // few: the kinds this connection sent
    uint64_t dropped_ = 0;
    double warningIntervalStart_ = 0;
    bool warned_ = false;
    size_t warningsInInterval_ = 0;
    size_t heldBack_ = 0;
};

}  // namespace dm::net
