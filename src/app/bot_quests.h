#pragma once
// The quest errand of a bot (drossmoor bots --quests): at an NPC in view that offers a kill quest it
// can accept, it accepts it, hunts as every bot does until the quest is fulfilled, walks back to an NPC
// that takes it (to its place in the world scene while it is out of view) and hands it in. It counts what the server did (the replicated quest
// list), not what it asked for.
#include <cstdint>
#include <string>

#include "client/net/client_replication.h"
#include "world/game_world.h"
#include "world/npc/npc.h"
#include "world/player/player.h"

namespace dm::app {

class BotQuests {
public:
    // One decision. True when the errand took it (walking to or talking to an NPC); false: hunt.
    bool Play(Player& me, GameWorld& world, ClientReplication& net);
    // Counts the quests the player's list gained and the ones it saw completed since the last call.
    void Watch(const Player& me);

    uint32_t accepted = 0;
    uint32_t completed = 0;

private:
    // Walks to `npc`, targets it, and once idle in reach says true: the command may go.
    bool Reach(Player& me, Npc& npc, ClientReplication& net);

    int32_t seenQuests_ = -1;   // the list's length when last watched; -1: not yet
    int32_t seenCompleted_ = 0;
};

}  // namespace dm::app
