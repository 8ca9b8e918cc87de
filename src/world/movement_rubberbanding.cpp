#include "world/movement_rubberbanding.h"

#include <cmath>

#include "engine/core/log.h"
#include "world/entity_states.h"

namespace dm {

bool NetworkNavMeshAgentRubberbanding::UpdateOwner(double now, bool onHost, Vector3* report) {
    // The interval runs from the last send, so a late frame shifts the schedule instead of causing
    // a burst: sent at 5.00 and next called at 5.13, the following report is due at about 5.23.
    if (now < lastSentTime_ + sendInterval) return false;
    const Vector3 position = entity_.agent.position();
    lastSentTime_ = now;
    lastSentPosition_ = position;
    if (onHost) {
        dirty_ = true;
        return false;
    }
    if (report) *report = position;
    return true;
}

bool NetworkNavMeshAgentRubberbanding::ValidateMove(Vector3) const {
    const std::string& state = entity_.state();
    return entity_.health() > 0 && (state == states::kIdle || state == states::kMoving);
}

void NetworkNavMeshAgentRubberbanding::CmdMoved(Vector3 position) {
    // A report from the network: a position that is no point at all is no report.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        log::Warning("NetworkNavMeshAgentRubberbanding: {} reported a position that is not finite; ignored",
                     entity_.name());
        return;
    }
    if (ValidateMove(position)) {
        entity_.agent.SetStoppingDistance(0);
        // An honest report lies within a moment's walk, where the straight line usually reaches at once.
        // Anything farther waits for the world's path-finding budget, so that reports from anywhere cost
        // the frame no more than that budget.
        entity_.agent.RequestDestination(position, kNearbyReport * entity_.agent.speed());
    }
    // Also when refused: the owner learns where the server keeps its character, which pulls it back once
    // it is far enough off.
    dirty_ = true;
}

void NetworkNavMeshAgentRubberbanding::Update() {
    const Vector3 position = entity_.agent.position();
    // The first call has no earlier position to compare with. At speed 5, a frame's step of 0.1
    // passes unnoticed while a jump of 6 marks the state.
    if (hasLastServerPosition_ && Distance(position, lastServerPosition_) > entity_.agent.speed()) dirty_ = true;
    lastServerPosition_ = position;
    hasLastServerPosition_ = true;
}

void NetworkNavMeshAgentRubberbanding::Serialize(net::NetWriter& w) const {
    // Deserialize reads in this same order, so both must change together.
    w.WriteVector3(entity_.agent.position());
    w.WriteFloat(entity_.agent.speed());
}

bool NetworkNavMeshAgentRubberbanding::Deserialize(net::NetReader& r, bool localPlayer) {
    const Vector3 position = r.ReadVector3();
    const float speed = r.ReadFloat();
    if (!r.Ok()) return false;

    nav::NavAgent& agent = entity_.agent;
    const Vector3 here = agent.position();
    if (!agent.isOnNavMesh()) {
        log::Warning(
            "NetworkNavMeshAgentRubberbanding: {} is not on the navigation mesh at ({}, {}, {}); ignoring "
            "the server position ({}, {}, {})",
            entity_.name(), here.x, here.y, here.z, position.x, position.y, position.z);
        // Still true: the state decoded, and false is kept for unreadable data.
        return true;
    }
    const auto& mesh = entity_.HasWorld() ? entity_.world().navMesh() : nullptr;
    if (!mesh || !mesh->SamplePosition(position, 0.1f)) {
        log::Info(
            "NetworkNavMeshAgentRubberbanding: {}: no navigation mesh near the server position ({}, {}, {}); "
            "this can happen when the character was warped into a dungeon instance that is not on the local "
            "player's map",
            entity_.name(), position.x, position.y, position.z);
        return true;
    }
    if (!localPlayer) {
        agent.SetStoppingDistance(0);
        agent.SetSpeed(speed);
        agent.SetDestination(position);
    }
    // Uses the received speed and the position from before any new destination: at speed 5 a gap
    // of 10 is left to walking, 10.5 warps.
    if (Distance(here, position) > speed + speed && agent.isOnNavMesh()) agent.Warp(position);
    return true;
}

void NetworkNavMeshAgentRubberbanding::OnResetMovement(Vector3 position) {
    nav::NavAgent& agent = entity_.agent;
    agent.ResetPath();
    agent.SetVelocity({});
    agent.Warp(position);
}

}  // namespace dm
