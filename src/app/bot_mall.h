#pragma once
// BotMall: what a bot with `--mall` does besides hunting: whenever its coins cover the cheapest item of
// its item mall, it buys that item (the first such offer when several cost the same) and waits for the
// server's answer in the replicated coins. Coins come from coin orders (docs/operations.md) and daily
// rewards; a bot without any buys nothing.
#include <cstdint>

#include "client/net/client_replication.h"
#include "world/player/player.h"

namespace dm::app {

struct BotMallReport {
    uint32_t purchases = 0;   // unlocks the server took the coins for
    int64_t coinsSpent = 0;
};

class BotMall {
public:
    // One decision; `now` is the network time.
    void Play(Player& me, ClientReplication& net, double now);
    const BotMallReport& report() const { return report_; }

private:
    BotMallReport report_;
    int64_t coinsBefore_ = -1;  // the balance when the last unlock went out; -1: none on its way
    double sentAt_ = 0;
};

}  // namespace dm::app
