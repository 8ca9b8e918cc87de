#include "engine/nav/nav_agent.h"

#include <algorithm>

namespace dm::nav {
namespace {

// How far off the surface an agent may be and still count as standing on the mesh.
constexpr float kOnMeshTolerance = 0.25f;
// Distances below this count as arrived, so that float rounding cannot leave an agent a hair short.
constexpr float kArriveEpsilon = 1e-4f;

}  // namespace

NavAgent::NavAgent(std::shared_ptr<const NavMesh> mesh, Vector3 position) : mesh_(mesh) {
    Warp(position);
    destination_ = position_;
}

void NavAgent::SetNavMesh(std::shared_ptr<const NavMesh> mesh) {
    mesh_ = mesh;
    Warp(position_);
}

bool NavAgent::SetDestination(Vector3 target) {
    destination_ = target;
    corners_.clear();
    request_.reset();
    auto mesh = mesh_.lock();
    if (!mesh) return false;
    return TakePath(mesh->FindPath(position_, target));
}

void NavAgent::RequestDestination(Vector3 target, float nearby) {
    destination_ = target;
    corners_.clear();
    auto mesh = mesh_.lock();
    if (!mesh) {
        request_.reset();
        return;
    }
    if (Distance(position_, target) <= nearby) {
        if (std::optional<NavPath> straight = mesh->FindStraightLinePath(position_, target)) {
            request_.reset();
            TakePath(*straight);
            return;
        }
    }
    if (request_ && request_->Retarget(position_, target)) return;
    request_ = mesh->RequestPath(position_, target);
}

void NavAgent::TakeRequestedPath() {
    if (!request_ || !request_->done()) return;
    const std::shared_ptr<PathRequest> request = std::move(request_);
    // The agent stood while it waited, so the path still starts where it is.
    TakePath(request->path());
}

bool NavAgent::TakePath(const NavPath& path) {
    if (!path.complete) return false;
    destination_ = path.corners.back();
    // The first corner is where the agent already stands (placed on the mesh).
    corners_.assign(path.corners.begin() + 1, path.corners.end());
    if (corners_.empty()) corners_.push_back(destination_);
    return true;
}

void NavAgent::SetVelocity(Vector3 velocity) {
    velocity_ = velocity;
    velocityOverride_ = true;
}

void NavAgent::Move(Vector3 offset) {
    auto mesh = mesh_.lock();
    if (!mesh) return;
    if (std::optional<Vector3> moved = mesh->MoveAlongSurface(position_, position_ + offset)) position_ = *moved;
}

float NavAgent::remainingDistance() const {
    if (corners_.empty()) return 0;
    float distance = Distance(position_, corners_.front());
    for (size_t i = 1; i < corners_.size(); ++i) distance += Distance(corners_[i - 1], corners_[i]);
    return distance;
}

bool NavAgent::Warp(Vector3 position) {
    ResetPath();
    velocity_ = {};
    velocityOverride_ = false;
    position_ = position;
    auto mesh = mesh_.lock();
    if (!mesh) return false;
    const Vector3 reach = mesh->settings().queryExtents;
    std::optional<Vector3> snapped = mesh->SamplePosition(position, std::max({reach.x, reach.y, reach.z}));
    if (!snapped) return false;
    position_ = *snapped;
    return true;
}

void NavAgent::ResetPath() {
    corners_.clear();
    request_.reset();
}

bool NavAgent::isOnNavMesh() const {
    auto mesh = mesh_.lock();
    return mesh && mesh->IsOnMesh(position_, kOnMeshTolerance);
}

void NavAgent::Step(float dt) {
    if (!(dt > 0)) return;
    auto mesh = mesh_.lock();
    if (!mesh) {
        velocity_ = {};
        velocityOverride_ = false;
        request_.reset();  // its mesh is gone: no answer will come
        return;
    }
    TakeRequestedPath();
    if (velocityOverride_) {
        velocityOverride_ = false;
        const Vector3 before = position_;
        Move(velocity_ * dt);
        velocity_ = (position_ - before) / dt;
        return;
    }
    if (hasPath()) {
        FollowPath(*mesh, dt);
        return;
    }
    velocity_ = {};
}

void NavAgent::FollowPath(const NavMesh& mesh, float dt) {
    float remaining = remainingDistance();
    if (remaining <= stoppingDistance_ + kArriveEpsilon) return Arrive();

    // Never walk past the stopping distance, even in one long frame.
    float budget = std::min(speed_ * dt, remaining - stoppingDistance_);
    const Vector3 before = position_;
    while (budget > 0 && !corners_.empty()) {
        const float toCorner = Distance(position_, corners_.front());
        if (toCorner <= budget) {
            position_ = corners_.front();
            budget -= toCorner;
            if (corners_.size() == 1) break;  // the destination stays as the last corner until Arrive
            corners_.erase(corners_.begin());
        } else {
            position_ = MoveTowards(position_, corners_.front(), budget);
            budget = 0;
        }
    }
    // Straight segments between corners stay on the mesh; only the height may differ from the surface.
    if (std::optional<Vector3> onSurface = mesh.SamplePosition(position_, kOnMeshTolerance)) position_.y = onSurface->y;

    if (remainingDistance() <= stoppingDistance_ + kArriveEpsilon) return Arrive();
    velocity_ = (position_ - before) / dt;
}

void NavAgent::Arrive() {
    corners_.clear();
    velocity_ = {};
}

}  // namespace dm::nav
