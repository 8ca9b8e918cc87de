#pragma once
// BotPets: what a bot with `--pets` does with pets and mounts. Without a pet item it buys the cheapest
// one a merchant of the scene sells once its gold covers it, then a mount item the same way (the bot's
// shopping walks there and buys). It summons the pet whenever none is out and the pet lives, rides its
// mount between fights and dismounts for one (no casts in the saddle), and notes when the pet takes up a
// fight beside it. The counts go into the bot summary.
#include <cstdint>
#include <string>
#include <vector>

#include "client/net/client_replication.h"
#include "world/player/player.h"

namespace dm::app {

struct BotShop;

struct BotPetsReport {
    uint32_t summons = 0;     // pets the server put out for the bot
    uint32_t petFights = 0;   // times the bot's pet took a target
    uint32_t rides = 0;       // mounts the server put out for the bot
};

class BotPets {
public:
    // Every frame: counts what the replicated state shows.
    void Watch(const Player& me);
    // One decision; true when it sent a summon, a mount or a dismount (the bot then waits for it).
    bool Decide(Player& me, ClientReplication& net, double now);
    // The pet item, else the mount item, worth buying now from `shops`; empty when the bag holds both
    // kinds, none is sold or the gold does not cover the cheapest.
    static std::string WantedPurchase(const Player& me, const std::vector<BotShop>& shops);
    const BotPetsReport& report() const { return report_; }

private:
    ObjectId lastPet_ = kNoObject;
    ObjectId lastPetTarget_ = kNoObject;
    ObjectId lastMount_ = kNoObject;
    BotPetsReport report_;
};

}  // namespace dm::app
