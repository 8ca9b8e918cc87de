#pragma once
// LoginThrottle: what keeps a client from guessing passwords or registering accounts at the speed of its
// network. After a failed login, the next attempt for the same account, and the next from the same
// address, is checked only after a delay that doubles with every further failure; the answer to an
// attempt that came earlier is delayed until then (the game thread never waits: the attempt is kept and
// checked by a timer). An address may register only so many new accounts an hour. All times are the
// world's network time.
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/net/receive_limits.h"

namespace dm {

struct LoginLimits {
    // The delay after the first failure; each further one doubles it, up to failureDelayMax. Keep the
    // longest below the login deadline of the transport (10 s by default), or a delayed attempt is
    // closed for being late before it is answered.
    double failureDelay = 1;
    double failureDelayMax = 8;
    // Seconds without a failure after which an account or an address starts over.
    double failureMemory = 900;
    // New accounts one address may register in an hour, and at once; 0: no limit.
    double accountsPerAddressPerHour = 20;
};

class LoginThrottle {
public:
    explicit LoginThrottle(LoginLimits limits = {}) : limits_(limits) {}

    // The earliest time an attempt for `account` from `address` is checked, at `now`: `now` itself
    // unless either had failures lately.
    double NextCheck(const std::string& account, const std::string& address, double now) const;
    void Failed(const std::string& account, const std::string& address, double now);
    // The account starts over; its address keeps its failures until they are forgotten.
    void Succeeded(const std::string& account);
    // Takes one of the address's new accounts; false when it has none left now.
    bool TakeNewAccount(const std::string& address, double now);

    // The address part of a connection's "ip:port".
    static std::string HostOf(const std::string& address);
    // Accounts and addresses with failures, and addresses with new accounts, remembered now.
    size_t Remembered() const { return accounts_.size() + addresses_.size() + newAccounts_.size(); }
    const LoginLimits& limits() const { return limits_; }

private:
    struct Failures {
        int count = 0;
        double last = 0;
    };
    double NextCheck(const std::unordered_map<std::string, Failures>& table, const std::string& key, double now) const;
    net::Budget NewAccountBudget() const;
    void Forget(double now);

    LoginLimits limits_;
    std::unordered_map<std::string, Failures> accounts_;
    std::unordered_map<std::string, Failures> addresses_;
    std::unordered_map<std::string, net::TokenBucket> newAccounts_;
    size_t changesSinceForget_ = 0;
};

}  // namespace dm
