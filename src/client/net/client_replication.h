#pragma once
// The client's copies of the server's networked objects. A spawn makes a copy from the named template
// under the server's net id (so object references resolve in the client's world as they are), a delta
// updates it, a destroy removes it, and a received call runs the call's method on the copy, which then runs
// its client side. Commands go the other way, on the object this client owns.
//
// The client's world must hand out its own ids from kFirstClientLocalId (WorldSettings::firstLocalId),
// so that local objects never take a net id. On a host there are no copies: the local client shares the
// server's world, receives nothing of this kind, and its commands run directly.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/net/message_registry.h"
#include "engine/net/net_client.h"
#include "engine/net/replication_messages.h"
#include "engine/scene/prototype.h"
#include "protocol/net_classes.h"
#include "protocol/remote_methods.h"
#include "world/game_world.h"

namespace dm {

// Whether this process's own client owns `on`: on a host its own player; in a world without a network
// (a single process) every entity, as there is nobody else whose object it could be. A refusal is logged.
bool LocalClientOwns(const WorldObject& on);

// Command `Method` run here and now on `on`, which this process's own client must own.
template <auto Method, typename... Args>
bool RunLocalCommand(WorldObject& on, Args&&... args) {
    auto* self = RemoteReceiver<typename RemoteMethodTraits<decltype(Method)>::Class>(on);
    if (!self || !LocalClientOwns(on)) return false;
    (self->*Method)(std::forward<Args>(args)...);
    return true;
}

class ClientReplication {
public:
    // The template a spawn names; nullptr when this client does not have it. It must be the server's (its
    // networking settings say what only the owner is sent).
    using TemplateLookup = std::function<const Prototype*(const std::string& name)>;

    // Registers the spawn, destroy, delta and call handlers on `client`; they refer to this object, so keep
    // it alive while `client` is polled. `methods` must outlive it.
    ClientReplication(net::NetClient& client, GameWorld& world, TemplateLookup templates = FindContentTemplate,
                      const RemoteMethodTable& methods = GameRemoteMethods());
    ClientReplication(const ClientReplication&) = delete;
    ClientReplication& operator=(const ClientReplication&) = delete;

    // Once per frame, after the world's frame: the positions that arrived are applied (when not yet),
    // the own player's position goes to the server at its send interval (CmdMoved); a spawn that came while
    // the id's former copy still awaited the destroy pass is made now, and what arrived after it follows in
    // order.
    void Update();
    // The movement states that arrived since the last call, only the newest of each object: after a stall
    // the connection delivers many old positions at once, and walking or warping through each in turn
    // would jerk the copy back and forth within one frame. Call it after the client's poll (a call or
    // destroy on the object applies its waiting state first, to keep the order).
    void ApplyArrivedMovement();
    // Movement states applied, and those dropped because a newer one for the same object came with them.
    uint64_t MovementsApplied() const { return movementsApplied_; }
    uint64_t MovementsSuperseded() const { return movementsSuperseded_; }

    // Asks the server to add this connection's player: the character at `characterIndex` of the list.
    bool RequestAddPlayer(int32_t characterIndex);

    // Command `Method` on `on` with `args`: sent to the server, which runs it if this connection owns `on`.
    // On a host it runs here and now, on the host's own player only.
    template <auto Method, typename... Args>
    bool Command(WorldObject& on, Args&&... args) {
        if (world_.IsServer()) return RunLocalCommand<Method>(on, std::forward<Args>(args)...);
        typename RemoteMethodTraits<decltype(Method)>::ArgTuple values{std::forward<Args>(args)...};
        return SendCommand(on, &kRemoteMethodKey<Method>, typeid(values), &values);
    }

    // ---- the copies ----
    WorldObject* Find(ObjectId id) const;
    // The copy the server spawned as this client's own (its player); nullptr before that.
    WorldObject* Owned() const { return Find(owned_); }
    bool IsOwned(ObjectId id) const { return id != kNoObject && id == owned_; }
    size_t CopyCount() const { return copies_.size(); }
    // Destroys every copy: the connection ended.
    void Clear();

private:
    struct Copy {
        const NetClass* netClass;
        net::SyncFilter leftOut;  // what the server does not send this client of the object
    };

    void OnSpawn(net::Connection& server, const net::SpawnMsg& msg);
    void OnDestroy(net::Connection& server, const net::DestroyMsg& msg);
    void OnDeltas(net::Connection& server, const net::ObjectDeltasMsg& msg);
    void OnCall(net::Connection& server, const net::CallMsg& msg);
    void Register(net::MessageRegistry& registry);
    // While a held message waits, everything after it waits too; true when `msg` was held.
    template <net::NetMessage M>
    bool HoldIfWaiting(const M& msg, bool mustWait = false);
    void Malformed(net::Connection& server, const char* what, ObjectId id, const net::NetReader& reader);
    void ReportOwnMovement();
    // The waiting movement state of `id`, applied now; true unless it was malformed (the connection closes).
    bool ApplyArrivedMovementOf(ObjectId id);
    bool SendCommand(const WorldObject& on, const void* key, const std::type_info& argsType, const void* args);

    net::NetClient& client_;
    GameWorld& world_;
    TemplateLookup templates_;
    const RemoteMethodTable& methods_;
    std::unordered_map<ObjectId, Copy> copies_;
    ObjectId owned_ = kNoObject;
    // Copies destroyed since the last Update: the world frees their ids in its next destroy pass.
    std::unordered_set<ObjectId> leaving_;
    std::deque<std::vector<uint8_t>> held_;  // whole packets, id included
    // The newest movement state of each object that arrived since the last ApplyArrivedMovement.
    std::unordered_map<ObjectId, std::vector<uint8_t>> arrivedMovement_;
    uint64_t movementsApplied_ = 0;
    uint64_t movementsSuperseded_ = 0;
    net::MessageRegistry replay_;
};

// The one way the client sends a command on its own object, used by the input, the panels and the bots:
// through `replication` to the server on a pure client (the server checks the owner again), or run here
// when there is none (a host's own player, a world without a network), with the owner check either way.
template <auto Method, typename... Args>
bool SendCommand(ClientReplication* replication, WorldObject& on, Args&&... args) {
    if (replication) return replication->Command<Method>(on, std::forward<Args>(args)...);
    return RunLocalCommand<Method>(on, std::forward<Args>(args)...);
}

}  // namespace dm
