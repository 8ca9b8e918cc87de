// The NPC services of a player: the test they all begin with, then buying, selling, teleporting and
// reviving a summonable. A command that fails a check changes nothing and sends nothing back.
#include "world/npc/npc.h"
#include "world/player/player.h"

namespace dm {

Npc* Player::NpcInReach() const {
    if (state() != kIdle) return nullptr;
    Entity* t = target();
    if (!t || t->health() <= 0) return nullptr;
    auto* npc = dynamic_cast<Npc*>(t);
    if (!npc || ClosestDistance(*npc) > interactionRange) return nullptr;
    return npc;
}

}  // namespace dm
