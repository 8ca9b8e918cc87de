#pragma once
// Who observes a networked object: the clients it is spawned on, whose state it keeps sending them and
// whose broadcast calls reach them. The replication server asks the policy at every rebuild; the interest
// grid replaces the default with one by proximity.
#include <span>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/net/connection.h"
#include "engine/scene/world_object.h"

namespace dm {

class ObserverPolicy {
public:
    virtual ~ObserverPolicy() = default;
    // Puts into `out` (empty on the call) the connections among `inWorld` that should observe `object`.
    // `inWorld` is in ascending id order; `out` may be in any order.
    virtual void CollectObservers(const WorldObject& object, std::span<const net::ConnectionId> inWorld,
                                  std::vector<net::ConnectionId>& out) = 0;
    // Seconds between two rebuilds of every object's observers; new objects and connections entering the
    // world are looked at in the frame they appear in either way.
    virtual double RebuildInterval() const { return 0.5; }
    // The object left the world; a policy that remembers objects forgets it.
    virtual void OnObjectDestroyed(ObjectId) {}
};

// Until the world has interest management: every connection in the world observes every object, except a
// hidden entity, which nobody observes.
class EveryoneObserves final : public ObserverPolicy {
public:
    void CollectObservers(const WorldObject& object, std::span<const net::ConnectionId> inWorld,
                          std::vector<net::ConnectionId>& out) override;
};

}  // namespace dm
