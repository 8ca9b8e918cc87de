#pragma once
// BotPets: what a bot with `--pets` does with a pet item in its bag (bought at the merchant or looted):
// it summons the pet whenever none is out and the pet lives, and notes when the pet takes up a fight
// beside it. The counts go into the bot summary.
#include <cstdint>

#include "client/net/client_replication.h"
#include "world/player/player.h"

namespace dm::app {

struct BotPetsReport {
    uint32_t summons = 0;     // pets the server put out for the bot
    uint32_t petFights = 0;   // times the bot's pet took a target
};

class BotPets {
public:
    // Every frame: counts what the replicated state shows.
    void Watch(const Player& me);
    // One decision; true when it sent a summon (the bot then waits for it).
    bool Decide(Player& me, ClientReplication& net, double now);
    const BotPetsReport& report() const { return report_; }

private:
    ObjectId lastPet_ = kNoObject;
    ObjectId lastPetTarget_ = kNoObject;
    BotPetsReport report_;
};

}  // namespace dm::app
