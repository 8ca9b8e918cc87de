#include "server/replication/server_networking.h"

#include "world/player/player.h"

namespace dm {

ServerNetworking::ServerNetworking(ServerReplication& replication, GameWorld& world, InterestSettings settings)
    : replication_(replication),
      world_(world),
      interest_(settings),
      ownerOf_([this](ObjectId id) { return replication_.OwnerOf(id); }) {
    replication_.SetObserverPolicy(&interest_);
}

ServerNetworking::~ServerNetworking() { replication_.SetObserverPolicy(nullptr); }

void ServerNetworking::SetLocalClient(net::ConnectionId id) {
    localClient_ = id;
    replication_.SetLocalClient(id);
    interest_.SetLocalClient(id);
}

void ServerNetworking::Update() {
    interest_.Update(world_, ownerOf_);
    MarkHostPlayerMovement();
    replication_.Update();
}

void ServerNetworking::MarkHostPlayerMovement() {
    if (localClient_ == net::kNoConnection) return;
    // The players online are few beside the objects; a look-up of each owner is cheaper than the
    // replication layer's search over every object.
    for (const auto& [name, player] : world_.onlinePlayers())
        if (player && !player->IsDestroyed() && replication_.OwnerOf(player->id()) == localClient_) {
            player->rubberbanding.UpdateOwner(world_.Now(), true, nullptr);
            return;
        }
}

}  // namespace dm
