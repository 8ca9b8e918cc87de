#pragma once
// NetworkNavMeshAgentRubberbanding: a player's movement. The owning client walks its character at once and
// reports where it stands at every send interval (CmdMoved); the server walks its own agent there, at the
// server's speed along the server's path, but only while the character may move (ValidateMove). Every
// client, the owner included, warps to the server's position once it is more than two seconds of walking
// away: for the owner that is the rubber band that pulls a cheating or lagging character back.
//
// The player holds one as a member and forwards to it: Update from its server frame (SyncMovement), its
// CmdMoved command to CmdMoved, and its RpcWarp and TargetResetMovement methods to the templates below
// with its own method, so that the networking layer knows the calls by the player's methods (see
// GameWorld::Broadcast). UpdateOwner is asked by the owning client's networking layer, which alone knows
// which copy is its own (ClientReplication, or ServerNetworking on a host).
#include "engine/core/math.h"
#include "engine/net/net_reader.h"
#include "engine/net/net_writer.h"
#include "world/entity.h"
#include "world/game_world.h"

namespace dm {

class NetworkNavMeshAgentRubberbanding {
public:
    explicit NetworkNavMeshAgentRubberbanding(Entity& entity) : entity_(entity) {}
    NetworkNavMeshAgentRubberbanding(const NetworkNavMeshAgentRubberbanding&) = delete;
    NetworkNavMeshAgentRubberbanding& operator=(const NetworkNavMeshAgentRubberbanding&) = delete;

    // Seconds between two reports of the owner; the networking layer's send interval of the object.
    double sendInterval = 0.1;

    // ---- owning client ----
    // Every frame, at network time `now`. True when a report is due and must go out as CmdMoved(*report):
    // at every interval, moved or not. On a host the server already has the position, so the component
    // is only marked for sending and no report goes out.
    bool UpdateOwner(double now, bool onHost, Vector3* report);

    // ---- server ----
    // A report from the owner: followed when the character may move; the observers hear of the server's
    // position either way. A far report is searched for over the next frames (NavAgent::RequestDestination),
    // within the world's path-finding budget.
    void CmdMoved(Vector3 position);
    // The character may move: alive, and idle or walking. The position itself is not examined: the
    // server's agent walks there along its own path at its own speed, so a report cannot move it faster
    // or through walls.
    bool ValidateMove(Vector3 position) const;
    // Every frame: a jump of more than one second of walking since the last frame (a warp or teleport)
    // must reach the observers.
    void Update();
    bool IsDirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }
    void Serialize(net::NetWriter& w) const;

    // ---- clients ----
    // Applies a received state; false, with nothing applied, when it does not decode. `localPlayer`: this
    // client owns the character and walks it itself.
    bool Deserialize(net::NetReader& r, bool localPlayer);

    // ---- calls ----
    // Stops the owner's character where the server has it, and tells the observers.
    template <auto OwnerTarget>
    void ResetMovement() {
        TargetResetMovement<OwnerTarget>(entity_.agent.position());
        dirty_ = true;
    }
    // The call itself; a client replaying it runs OnResetMovement with the received position.
    template <auto OwnerTarget>
    void TargetResetMovement(Vector3 position) {
        entity_.world().TargetCall<OwnerTarget>(
            entity_, [this, position] { OnResetMovement(position); }, position);
    }
    template <auto OwnerRpc>
    void RpcWarp(Vector3 position) {
        entity_.world().Broadcast<OwnerRpc>(
            entity_, [this, position] { entity_.agent.Warp(position); }, position);
    }
    // The owner's side of TargetResetMovement.
    void OnResetMovement(Vector3 position);

    double lastSentTime() const { return lastSentTime_; }
    Vector3 lastSentPosition() const { return lastSentPosition_; }

private:
    // Seconds of walking within which a report is walked to at once when the straight line reaches it:
    // the rubber band's own tolerance, beyond which the client is pulled back anyway.
    static constexpr float kNearbyReport = 2;

    Entity& entity_;
    Vector3 lastServerPosition_;
    bool hasLastServerPosition_ = false;
    Vector3 lastSentPosition_;
    double lastSentTime_ = 0;
    bool dirty_ = false;
};

}  // namespace dm
