#include "server/replication/interest_checker.h"

#include <algorithm>
#include <cmath>

#include "world/entity.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

namespace {

bool IsHiddenEntity(const WorldObject& object) {
    const auto* entity = dynamic_cast<const Entity*>(&object);
    return entity && entity->proxchecker.forceHidden;
}

}  // namespace

NetworkProximityGridChecker::NetworkProximityGridChecker(Settings settings)
    // A range below 3 would make cells 0 wide; one unit is the least that still divides.
    : settings_(settings), resolution_(std::max(1, settings.visRange / 3)) {}

// ---- the grid ----

void NetworkProximityGridChecker::Place(net::ConnectionId connection, Vector3 position) {
    const GridCell cell = ProjectToGrid(position);
    auto [it, added] = previous_.try_emplace(connection, Placed{kNoCell, pass_});
    it->second.pass = pass_;
    if (it->second.cell == cell) return;
    if (!added) grid_.Remove(it->second.cell, connection);
    grid_.Add(cell, connection);
    it->second.cell = cell;
    ++gridChanges_;
}

void NetworkProximityGridChecker::Remove(net::ConnectionId connection) {
    auto it = previous_.find(connection);
    if (it == previous_.end()) return;
    grid_.Remove(it->second.cell, connection);
    previous_.erase(it);
    ++gridChanges_;
}

GridCell NetworkProximityGridChecker::CellOf(net::ConnectionId connection) const {
    auto it = previous_.find(connection);
    return it == previous_.end() ? kNoCell : it->second.cell;
}

void NetworkProximityGridChecker::Update(GameWorld& world, const std::function<net::ConnectionId(ObjectId)>& ownerOf) {
    // Every connection placed in this pass carries its number; those that do not have left.
    ++pass_;
    for (const auto& [name, player] : world.onlinePlayers()) {
        if (!player || player->IsDestroyed()) continue;
        const net::ConnectionId owner = ownerOf(player->id());
        if (owner == net::kNoConnection) continue;
        Place(owner, player->position());
    }
    left_.clear();
    for (const auto& [connection, placed] : previous_)
        if (placed.pass != pass_) left_.push_back(connection);
    for (net::ConnectionId connection : left_) Remove(connection);
}

// ---- observers ----

void NetworkProximityGridChecker::RebuildObservers(const WorldObject& object, std::vector<net::ConnectionId>& out) {
    out.clear();
    if (IsHiddenEntity(object)) return;
    if (unionsOf_ != gridChanges_) {
        unions_.clear();
        unionsOf_ = gridChanges_;
    }
    const GridCell cell = ProjectToGrid(object.transform().position());
    auto [it, added] = unions_.try_emplace(cell);
    if (added) {
        grid_.GetWithNeighbours(cell, rebuildCache_);
        it->second.assign(rebuildCache_.begin(), rebuildCache_.end());
    }
    out.assign(it->second.begin(), it->second.end());
}

bool NetworkProximityGridChecker::OnCheckObserver(const WorldObject& object, Vector3 playerPosition) const {
    if (IsHiddenEntity(object)) return false;
    const GridCell a = ProjectToGrid(object.transform().position());
    const GridCell b = ProjectToGrid(playerPosition);
    // Subtracted in 64 bits, so that cells near the ends of the range do not wrap. The distance is taken in
    // float on purpose: the diagonal neighbour's sqrt(2) rounds to exactly 1.4142135f there and so passes,
    // while in double it would be just above the limit and lose the four corner cells.
    const double dx = static_cast<double>(static_cast<int64_t>(a.x) - b.x);
    const double dy = static_cast<double>(static_cast<int64_t>(a.y) - b.y);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy)) <= 1.4142135f;
}

void NetworkProximityGridChecker::CollectObservers(const WorldObject& object, std::span<const net::ConnectionId>,
                                                   std::vector<net::ConnectionId>& out) {
    // The grid holds only connections whose players are online, a subset of those in the world, and the
    // replication layer ignores any connection it no longer has.
    RebuildObservers(object, out);
    if (localClient_ == net::kNoConnection) return;
    NoteSeenOnHost(object.id(), std::find(out.begin(), out.end(), localClient_) != out.end());
}

std::optional<bool> NetworkProximityGridChecker::Observes(const WorldObject& object, net::ConnectionId connection) {
    const GridCell cell = CellOf(connection);
    if (cell == kNoCell) return std::nullopt;
    const GridCell at = ProjectToGrid(object.transform().position());
    // The nine cells RebuildObservers unites, in 64 bits so that cells near the ends of the range do not wrap.
    const bool near = !IsHiddenEntity(object) && std::abs(static_cast<int64_t>(at.x) - cell.x) <= 1 &&
                      std::abs(static_cast<int64_t>(at.y) - cell.y) <= 1;
    if (connection == localClient_) NoteSeenOnHost(object.id(), near);
    return near;
}

void NetworkProximityGridChecker::NoteSeenOnHost(ObjectId id, bool seen) {
    if (seen) hiddenOnHost_.erase(id);
    else hiddenOnHost_.insert(id);
}

}  // namespace dm
