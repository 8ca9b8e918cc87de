/*
 * Decides who observes an object; the single-connection question runs the policy's own collection
 * on a list of one.
 */
#include "server/replication/observer_policy.h"

#include <algorithm>

#include "world/entity.h"

namespace dm {

std::optional<bool> ObserverPolicy::Observes(const WorldObject& object, net::ConnectionId connection) {
    std::vector<net::ConnectionId> out;
    const net::ConnectionId only[] = {connection};
    CollectObservers(object, only, out);
    // Searched by id, because a policy may ignore the list it is given and return other
    // connections.
    return std::find(out.begin(), out.end(), connection) != out.end();
}

void EveryoneObserves::CollectObservers(const WorldObject& object, std::span<const net::ConnectionId> inWorld,
                                        std::vector<net::ConnectionId>& out) {
    // Returning early leaves `out` empty, as the caller passed it.
    if (const auto* entity = dynamic_cast<const Entity*>(&object); entity && entity->IsHidden()) return;
    out.assign(inWorld.begin(), inWorld.end());
}

}  // namespace dm
