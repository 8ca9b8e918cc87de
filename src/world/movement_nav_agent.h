#pragma once
// NetworkNavMeshAgent: the server's movement of a monster, NPC or pet, sent to its observers. The server
// walks the entity; a client is sent only the destination (and walks the same path itself, see NavAgent)
// or, without a path, the velocity, and only when it changed. A copy that drifted more than two seconds
// of walking from the server's position is warped there.
//
// The moving entity holds one as a member and derives from NetworkNavMeshAgentCarrier below, which gives
// the networking layer the component and the one RpcWarp method it knows the call by. Entity::Update runs
// the component's frame (Update on the server, UpdateClient on clients) through the carrier.
#include "engine/core/math.h"
#include "engine/net/net_reader.h"
#include "engine/net/net_writer.h"
#include "world/entity.h"
#include "world/game_world.h"

namespace dm {

class NetworkNavMeshAgent {
public:
    explicit NetworkNavMeshAgent(Entity& entity) : entity_(entity) {}
    NetworkNavMeshAgent(const NetworkNavMeshAgent&) = delete;
    NetworkNavMeshAgent& operator=(const NetworkNavMeshAgent&) = delete;

    // The agent has a path or one is being computed.
    bool HasPath() const { return entity_.agent.pathPending() || entity_.agent.hasPath(); }

    // ---- server ----
    // Every frame: marks the component for sending when the destination changed while on a path, or,
    // without a path, when the velocity changed or the path has just ended.
    void Update();
    bool IsDirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }
    // The whole state: position, speed, has path, then destination and stopping distance, or velocity.
    // Remembers what was sent, so that the next Update marks only a change.
    void Serialize(net::NetWriter& w);

    // ---- client ----
    // Applies a received state; false, with nothing applied, when it does not decode. A copy told that its
    // entity stands walks to where it stands, and jumps there when more than two seconds of walking away.
    bool Deserialize(net::NetReader& r);
    // Every frame: keeps a received velocity going.
    void UpdateClient();
    Vector3 requiredVelocity() const { return requiredVelocity_; }

    // ---- calls ----
    // Warps the agent on every observer (and on the server's own agent when this is a host's client).
    template <auto OwnerRpc>
    void RpcWarp(Vector3 position) {
        entity_.world().Broadcast<OwnerRpc>(
            entity_, [this, position] { entity_.agent.Warp(position); }, position);
    }

private:
    // How far a standing copy may be from where the server says it stands before it walks there.
    static constexpr float kStandTolerance = 0.05f;

    Entity& entity_;
    Vector3 requiredVelocity_;
    Vector3 lastSerializedDestination_;
    Vector3 lastSerializedVelocity_;
    bool hadPath_ = false;
    Vector3 lastUpdatePosition_;
    bool dirty_ = false;
};

// An entity moved by the server's agent (monsters, and NPCs and pets with their classes). Every kind shares
// this one RpcWarp method, so the call keeps one id whichever class makes it.
class NetworkNavMeshAgentCarrier {
public:
    virtual ~NetworkNavMeshAgentCarrier() = default;
    virtual NetworkNavMeshAgent& movementSync() = 0;
    // The broadcast call: the observers' copies jump to `position`.
    void RpcWarp(Vector3 position) { movementSync().RpcWarp<&NetworkNavMeshAgentCarrier::RpcWarp>(position); }
};

}  // namespace dm
