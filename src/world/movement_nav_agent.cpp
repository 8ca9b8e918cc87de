#include "world/movement_nav_agent.h"

#include "engine/core/log.h"

namespace dm {

void NetworkNavMeshAgent::Update() {
    const nav::NavAgent& agent = entity_.agent;
    const bool hasPath = HasPath();
    if (hasPath) {
        if (agent.destination() != lastSerializedDestination_) dirty_ = true;
    } else if (agent.velocity() != lastSerializedVelocity_ || hadPath_) {
        // The path ended this frame: the observers must hear that the entity stands (or where it stopped).
        dirty_ = true;
    }
    lastUpdatePosition_ = agent.position();
    hadPath_ = hasPath;
}

void NetworkNavMeshAgent::Serialize(net::NetWriter& w) {
    const nav::NavAgent& agent = entity_.agent;
    const bool hasPath = HasPath();
    w.WriteVector3(agent.position());
    w.WriteFloat(agent.speed());
    w.WriteBool(hasPath);
    if (hasPath) {
        w.WriteVector3(agent.destination());
        w.WriteFloat(agent.stoppingDistance());
        lastSerializedDestination_ = agent.destination();
    } else {
        w.WriteVector3(agent.velocity());
        lastSerializedVelocity_ = agent.velocity();
    }
}

bool NetworkNavMeshAgent::Deserialize(net::NetReader& r) {
    const Vector3 position = r.ReadVector3();
    const float speed = r.ReadFloat();
    const bool hasPath = r.ReadBool();
    Vector3 destination, velocity;
    float stoppingDistance = 0;
    if (hasPath) {
        destination = r.ReadVector3();
        stoppingDistance = r.ReadFloat();
    } else {
        velocity = r.ReadVector3();
    }
    if (!r.Ok()) return false;

    nav::NavAgent& agent = entity_.agent;
    agent.SetSpeed(speed);
    if (hasPath) {
        // The client finds the path itself: the same mesh and agent code give the same corners.
        if (agent.isOnNavMesh()) {
            agent.SetStoppingDistance(stoppingDistance);
            agent.SetDestination(destination);
        } else {
            log::Warning(
                "NetworkNavMeshAgent: {} at ({}, {}, {}) is not on the navigation mesh; cannot walk to "
                "({}, {}, {})",
                entity_.name(), agent.position().x, agent.position().y, agent.position().z, destination.x,
                destination.y, destination.z);
        }
        requiredVelocity_ = {};
    } else {
        requiredVelocity_ = velocity;
        agent.ResetPath();
        // Stood still on the server, but the copy stopped elsewhere (its own path ended short, or latency):
        // it walks the rest, or a close fight would be judged on a spot the monster never stands on.
        if (velocity == Vector3{} && agent.isOnNavMesh() && Distance(agent.position(), position) > kStandTolerance) {
            agent.SetStoppingDistance(0);
            agent.SetDestination(position);
        }
    }
    // Two seconds of walking apart is more than latency explains: the copy missed something (a warp, a
    // path the client could not find), so it jumps.
    if (Distance(agent.position(), position) > speed + speed && agent.isOnNavMesh()) agent.Warp(position);
    return true;
}

void NetworkNavMeshAgent::UpdateClient() {
    if (requiredVelocity_ == Vector3{}) return;
    nav::NavAgent& agent = entity_.agent;
    agent.ResetPath();
    agent.SetVelocity({});
    agent.SetVelocity(requiredVelocity_);
    entity_.LookAtY(entity_.position() + requiredVelocity_);
}

}  // namespace dm
