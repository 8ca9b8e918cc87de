/*
 * Answers when a login may be checked and whether an address may register, from failure counts per
 * account and per address and a token bucket per address. A caller asks NextCheck first and
 * reports the outcome through Failed or Succeeded, which change the counts the next call reads.
 * Forget runs from inside Failed and TakeNewAccount, so the sweep needs no timer.
 */
#include "server/lobby/login_throttle.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {
// The tables are swept of what is forgotten once per this many failures and new accounts: a flood of
// names or addresses cannot make them grow for long, and a quiet server never sweeps.
constexpr size_t kChangesPerSweep = 256;
}  // namespace

double LoginThrottle::NextCheck(const std::unordered_map<std::string, Failures>& table, const std::string& key,
                                double now) const {
    auto it = table.find(key);
    if (it == table.end() || now - it->second.last >= limits_.failureMemory) return now;
    // With the default limits, failures 1 to 4 give 1, 2, 4 and 8 seconds; the fifth would give 16
    // but is capped at 8. Holding the exponent to 29 bounds the power however far the count grows.
    const double delay =
        std::min(limits_.failureDelayMax, limits_.failureDelay * std::pow(2.0, std::min(it->second.count, 30) - 1));
    return std::max(now, it->second.last + delay);
}

double LoginThrottle::NextCheck(const std::string& account, const std::string& address, double now) const {
    return std::max(NextCheck(accounts_, account, now), NextCheck(addresses_, address, now));
}

void LoginThrottle::Failed(const std::string& account, const std::string& address, double now) {
    for (auto* entry : {&accounts_[account], &addresses_[address]}) {
        if (entry->count > 0 && now - entry->last >= limits_.failureMemory) entry->count = 0;
        ++entry->count;
        entry->last = now;
    }
    if (++changesSinceForget_ >= kChangesPerSweep) Forget(now);
}

void LoginThrottle::Succeeded(const std::string& account) { accounts_.erase(account); }

net::Budget LoginThrottle::NewAccountBudget() const {
    return {limits_.accountsPerAddressPerHour / 3600.0, limits_.accountsPerAddressPerHour};
}

bool LoginThrottle::TakeNewAccount(const std::string& address, double now) {
    if (limits_.accountsPerAddressPerHour <= 0) return true;
    if (++changesSinceForget_ >= kChangesPerSweep) Forget(now);
    return newAccounts_[address].Take(NewAccountBudget(), now);
}

void LoginThrottle::Forget(double now) {
    changesSinceForget_ = 0;
    // The same test as in NextCheck, so dropping an entry changes none of its answers.
    for (auto* table : {&accounts_, &addresses_})
        std::erase_if(*table, [&](const auto& e) { return now - e.second.last >= limits_.failureMemory; });
    const net::Budget budget = NewAccountBudget();
    std::erase_if(newAccounts_, [&](const auto& e) { return e.second.Full(budget, now); });
}

std::string LoginThrottle::HostOf(const std::string& address) {
    // The last colon is the one before the port; an IPv6 host has colons of its own.
    const size_t colon = address.rfind(':');
    return colon == std::string::npos ? address : address.substr(0, colon);
}

}  // namespace dm
