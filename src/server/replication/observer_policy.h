#pragma once
// Who observes a networked object: the clients it is spawned on, whose state it keeps sending them and
// whose broadcast calls reach them. The replication server asks the policy at every rebuild; the interest
// grid replaces the default with one by proximity.
#include <optional>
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
    // Whether `connection` (in the world) observes `object` now: the answer CollectObservers gives for it.
    // Asked for a connection that just entered the world, once per object, instead of collecting every
    // object's observers again; none while the policy cannot place the connection yet (asked again at
    // the next Update). A policy that can answer cheaply overrides it.
    virtual std::optional<bool> Observes(const WorldObject& object, net::ConnectionId connection);
    // Seconds between two rebuilds of an object's observers; new objects and connections entering the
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
