#pragma once
// An agent walking on a NavMesh: the same code moves an entity on the server and on every client, so a
// client replaying the server's destination walks the same corners.
//
// SetDestination computes the path at once. RequestDestination hands the search to the mesh's searches over
// frames (NavMesh::UpdatePathRequests, within the mesh's budget per frame): the agent stands while
// pathPending() holds and walks from the first Step after the path came. Speed is
// reached at once (no acceleration) and the agent stops exactly at the stopping distance along its path.
// The agent watches its mesh through a weak reference: once the mesh is destroyed the agent is off the mesh,
// Step and SetDestination do nothing, and SetNavMesh puts it on a rebuilt one.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_path_request.h"

namespace dm::nav {

class NavAgent {
public:
    // Places the agent at `position`, snapped to the mesh when one is close (see Warp).
    explicit NavAgent(std::shared_ptr<const NavMesh> mesh, Vector3 position = {});

    // Moves the agent to another (for example a rebuilt) mesh: clears the path and snaps the position.
    void SetNavMesh(std::shared_ptr<const NavMesh> mesh);

    // Computes the path at once. True when a complete path was found; otherwise (target unreachable or off
    // the mesh) the agent is left without a path and stands still.
    bool SetDestination(Vector3 target);
    // As SetDestination, for a target that may cost a long search, which must not all fall into one frame.
    // When the target lies at most `nearby` away and the straight line reaches it, the path is set at
    // once (that costs no search); otherwise the agent stands and the search waits its turn. A request
    // made while the previous one still waits takes over its place in the line.
    void RequestDestination(Vector3 target, float nearby);
    // The end of the current path, or the last target asked for when there is none.
    Vector3 destination() const { return destination_; }

    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance) { stoppingDistance_ = std::max(0.0f, distance); }
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = std::max(0.0f, speed); }
    // Kept for callers that space agents apart; the mesh itself is built for NavMeshSettings::agentRadius.
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = std::max(0.0f, radius); }

    // The velocity of the last step (zero when standing), or the one set by SetVelocity until the next Step.
    Vector3 velocity() const { return velocity_; }
    // The next Step moves by this velocity along the surface instead of following the path (the path is
    // kept). Clients use it to apply a velocity the owner reported; it lasts one step.
    void SetVelocity(Vector3 velocity);
    // Moves at once by `offset` along the surface, stopped by its boundary; nothing when off the mesh.
    void Move(Vector3 offset);

    bool pathPending() const { return request_ != nullptr; }
    bool hasPath() const { return !corners_.empty(); }
    // The corners still ahead, the last one being the destination.
    const std::vector<Vector3>& corners() const { return corners_; }
    // Distance along the corners still ahead; 0 without a path.
    float remainingDistance() const;

    // Jumps to `position` at once, snapped to the mesh, and clears the path. False when no mesh point is
    // near enough; the agent is then placed at `position` as given, off the mesh.
    bool Warp(Vector3 position);
    void ResetPath();
    bool isOnNavMesh() const;
    Vector3 position() const { return position_; }

    // Advances by `dt` seconds: along the path at `speed`, or by a velocity set for this step.
    void Step(float dt);

private:
    void FollowPath(const NavMesh& mesh, float dt);
    void Arrive();
    // Takes a path into corners_, as SetDestination does; false, with none taken, for an incomplete one.
    bool TakePath(const NavPath& path);
    // A requested path that has come is walked from now on.
    void TakeRequestedPath();

    std::weak_ptr<const NavMesh> mesh_;
    Vector3 position_;
    Vector3 destination_;
    Vector3 velocity_;
    bool velocityOverride_ = false;
    std::vector<Vector3> corners_;  // still ahead of the agent
    std::shared_ptr<PathRequest> request_;  // the search RequestDestination is waiting for
    float stoppingDistance_ = 0;
    float speed_ = 3.5f;
    float radius_ = 0.5f;
};

}  // namespace dm::nav
