#pragma once
// The server's networking frame in one place: interest management feeding the replication layer. A
// dedicated server and a host each make one beside their ServerReplication and, once per frame after the
// world's frame, call its Update instead of the replication layer's:
//
//     net::NetServer server;                            // started; polled at the top of every frame
//     ServerReplication replication{server, world};
//     ServerNetworking networking{replication, world};  // becomes the replication layer's observer policy
//     networking.SetLocalClient(id);                    // a host only: its own client's connection
//     view.SetVisibility([&](const Entity& e) { return networking.IsRenderedOnHost(e.id()); });  // a host
//     every frame: server.Poll(); world frame; networking.Update(); server.Flush();
//
// Update, in this order:
//   1. every online player's connection moves to the grid cell its player stands in; the connection of a
//      player that left the world (destroyed, or logged out after a disconnect) leaves the grid;
//   2. on a host, the host's own player is marked for sending at its movement interval (its client
//      shares the server's object, so no CmdMoved comes from it);
//   3. the replication layer's Update: observers rebuilt from the grid where due, deltas, spawns.
// Objects that are destroyed are forgotten by the interest grid through the replication layer.
#include <functional>

#include "engine/core/object_id.h"
#include "engine/net/connection.h"
#include "server/replication/interest_checker.h"
#include "server/replication/server_replication.h"
#include "world/game_world.h"

namespace dm {

class ServerNetworking {
public:
    // `replication` and `world` must outlive this object.
    ServerNetworking(ServerReplication& replication, GameWorld& world, InterestSettings settings = {});
    // Puts the replication layer's default policy back.
    ~ServerNetworking();
    ServerNetworking(const ServerNetworking&) = delete;
    ServerNetworking& operator=(const ServerNetworking&) = delete;

    // A host's own client: the replication layer sends it nothing, and the grid tracks what it observes.
    void SetLocalClient(net::ConnectionId id);
    // See above.
    void Update();

    // On a host: false for an object the host's player does not observe; the renderer leaves it out.
    bool IsRenderedOnHost(ObjectId id) const { return interest_.IsRenderedOnHost(id); }

    NetworkProximityGridChecker& interest() { return interest_; }
    const NetworkProximityGridChecker& interest() const { return interest_; }
    ServerReplication& replication() { return replication_; }

private:
    void MarkHostPlayerMovement();

    ServerReplication& replication_;
    GameWorld& world_;
    NetworkProximityGridChecker interest_;
    std::function<net::ConnectionId(ObjectId)> ownerOf_;
    net::ConnectionId localClient_ = net::kNoConnection;
};

}  // namespace dm
