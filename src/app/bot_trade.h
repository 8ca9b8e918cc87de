#pragma once
// What a bot does with the trading option: bots trade in pairs, the first of a pair inviting the second
// when it stands near enough, each offering a little gold or one tradable item, locking and accepting.
// Every command goes through the client's replication.
#include <cstdint>
#include <string>
#include <vector>

#include "client/net/client_replication.h"
#include "world/player/player.h"

namespace dm::app {

class BotTrader {
public:
    // `partner` is the other bot's character name; the inviter invites, the other answers.
    BotTrader(std::string partner, bool inviter) : partner_(std::move(partner)), inviter_(inviter) {}

    // One decision; true when trading took it (the bot does nothing else this time).
    bool Decide(Player& me, ClientReplication& net, double now);
    // Exchanges that ran with this bot as one side.
    uint32_t trades() const { return trades_; }

private:
    void Offer(Player& me, Player& partner, ClientReplication& net);

    std::string partner_;
    bool inviter_;
    uint32_t trades_ = 0;
    double nextInvite_ = 20;  // network time; the first trade waits until the bots are settled
    bool trading_ = false;
    // What the bag and purse held when the running trade began: an exchange changes them.
    std::vector<ItemSlot> bagBefore_;
    int64_t goldBefore_ = 0;
    int step_ = 0;  // 0 offer, 1 lock, 2 accept
};

}  // namespace dm::app
