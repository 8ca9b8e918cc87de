#pragma once
// NetworkProximityGridChecker: the observers of every networked object by proximity on a grid. It is the
// replication layer's observer policy (ServerReplication::SetObserverPolicy): a client observes an object
// when its player stands in the object's cell or one of the eight around it, and nobody observes a hidden
// entity (Entity::Hide).
//
// Only player connections are in the grid. Each server frame, before the replication layer's Update, call
// Update(world, ownerOf) (or Place/Remove by hand): every online player's connection moves to the cell its
// player stands in, and the connection of a player that left the world leaves the grid. The replication
// layer then asks CollectObservers at every rebuild, once per visUpdateInterval.
//
// On a host, the host's own client shares the server's objects and is never sent a destroy: an object its
// player does not observe stays in the world, and IsRenderedOnHost tells the renderer to leave it out.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/net/connection.h"
#include "server/replication/interest_grid.h"
#include "server/replication/observer_policy.h"

namespace dm {

class GameWorld;

struct InterestSettings {
    int32_t visRange = 100;          // world units, the same for every object
    double visUpdateInterval = 1.0;  // seconds between two rebuilds of an object's observers
    GridPlane checkMethod = GridPlane::XZ;
};

class NetworkProximityGridChecker final : public ObserverPolicy {
public:
    using Settings = InterestSettings;
    // No position maps to it, so a connection's first Place always enters it.
    static constexpr GridCell kNoCell{2147483647, 2147483647};

    explicit NetworkProximityGridChecker(Settings settings = {});

    const Settings& settings() const { return settings_; }
    // Cell width: a third of the range, integer division (33 for 100).
    int32_t resolution() const { return resolution_; }
    GridCell ProjectToGrid(Vector3 position) const {
        return dm::ProjectToGrid(position, resolution_, settings_.checkMethod);
    }

    // ---- the grid of player connections ----
    // The connection's player stands at `position`: the connection moves to that cell when it is not there.
    void Place(net::ConnectionId connection, Vector3 position);
    // The connection's player left the world: it leaves the cell it was last entered in.
    void Remove(net::ConnectionId connection);
    // The cell the connection was last entered in; kNoCell when it is not in the grid.
    GridCell CellOf(net::ConnectionId connection) const;
    const Grid2D<net::ConnectionId>& grid() const { return grid_; }

    // Places every online player of `world` by its owning connection (`ownerOf` the player's id; players
    // without one are skipped) and removes the connections whose player is no longer online.
    void Update(GameWorld& world, const std::function<net::ConnectionId(ObjectId)>& ownerOf);

    // ---- observers ----
    // The connections that observe `object` now: none for a hidden entity, else those in its cell and
    // the eight around it. Fills `out` (cleared first).
    void RebuildObservers(const WorldObject& object, std::vector<net::ConnectionId>& out);
    // Whether a connection whose player stands at `playerPosition` may observe `object`: not a hidden
    // entity, and the two cells are the same or neighbours (at most the diagonal of one cell apart).
    bool OnCheckObserver(const WorldObject& object, Vector3 playerPosition) const;

    // ---- ObserverPolicy ----
    void CollectObservers(const WorldObject& object, std::span<const net::ConnectionId> inWorld,
                          std::vector<net::ConnectionId>& out) override;
    // By the cells: the connection's and the object's are the same or neighbours. None for a connection
    // not in the grid yet.
    std::optional<bool> Observes(const WorldObject& object, net::ConnectionId connection) override;
    double RebuildInterval() const override { return settings_.visUpdateInterval; }

    // ---- a host's own client ----
    void SetLocalClient(net::ConnectionId id) { localClient_ = id; }
    // False for an object the host's player did not observe at its last rebuild; true otherwise (and
    // always on a server without a local client).
    bool IsRenderedOnHost(ObjectId id) const { return hiddenOnHost_.count(id) == 0; }
    // An object that left the world is forgotten here (the replication layer tells the policy).
    void Forget(ObjectId id) { hiddenOnHost_.erase(id); }
    void OnObjectDestroyed(ObjectId id) override { Forget(id); }

private:
    // What a rebuild or a newcomer's question found about the host's player and `id`.
    void NoteSeenOnHost(ObjectId id, bool seen);

    Settings settings_;
    int32_t resolution_;
    Grid2D<net::ConnectionId> grid_;
    // The cell each connection was last entered in, and the Update pass that last placed it.
    struct Placed {
        GridCell cell;
        uint64_t pass = 0;
    };
    std::unordered_map<net::ConnectionId, Placed> previous_;
    uint64_t pass_ = 0;
    std::unordered_set<net::ConnectionId> rebuildCache_;
    // The union of a cell and its eight neighbours for the grid as it is: the objects of one cell share
    // it, so a crowd is united once per cell, not once per object. Forgotten when the grid changes.
    std::unordered_map<GridCell, std::vector<net::ConnectionId>, GridCellHash> unions_;
    uint64_t gridChanges_ = 0;
    uint64_t unionsOf_ = 0;
    // Scratch for Update: the connections no longer placed.
    std::vector<net::ConnectionId> left_;
    net::ConnectionId localClient_ = net::kNoConnection;
    std::unordered_set<ObjectId> hiddenOnHost_;
};

}  // namespace dm
