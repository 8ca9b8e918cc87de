/*
 * Picks observers without regard to distance.
 */
#include "server/observer_policy.h"

#include "world/entity.h"

namespace dm {

void EveryoneObserves::CollectObservers(const WorldObject& object, std::span<const net::ConnectionId> inWorld,
                                        std::vector<net::ConnectionId>& out) {
    // Anything that is not an Entity fails the cast and so counts as visible.
    if (const auto* entity = dynamic_cast<const Entity*>(&object); entity && entity->IsHidden()) return;
    out.assign(inWorld.begin(), inWorld.end());
}

}  // namespace dm
