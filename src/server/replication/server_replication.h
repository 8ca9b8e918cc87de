#pragma once
// The server's networked objects. Every object of a networked class (see net_classes.h) that joins the
// world becomes one; its net id is its ObjectId. The layer spawns each object on the clients that observe
// it (template, name, pose, an "owned by you" flag and the initial state), sends them the deltas of its
// synchronized state at the object's send interval, destroys it there when it leaves their view or the
// world, carries the broadcast and target calls the world makes, and runs the commands clients send on
// objects they own.
//
// Update(), once per frame after the world's frame, in this order:
//   1. connections that closed are forgotten;
//   2. objects destroyed since the last Update are destroyed on their observers;
//   3. observers are rebuilt where due (new objects, and every object at the policy's interval, the objects
//      spread over the interval so that no frame rebuilds them all): clients that stop observing get a
//      destroy; a connection that entered the world is asked about by every other object
//      (ObserverPolicy::Observes) and joins the observers of those it observes;
//   4. deltas go to the current observers of every object that changed and whose send interval has passed
//      (or that gains observers now), one message per client; an object's changes are then cleared;
//   5. new observers get the spawn, with the initial state as it is after those deltas.
// State that the object's template keeps for its owner (an inventory, say) is left out of what the other
// observers get, spawn and delta alike: they are written once with it and once without.
// Calls go out at once, to the clients the object is spawned on.
// With interest management (the game's servers) ServerNetworking::Update runs this Update after it has
// moved the players' connections on the grid: call that instead (server/server_networking.h).
//
// A host's own client shares the server's world: it counts as an observer and an owner but is sent
// nothing, its calls run directly (GameWorld), and so do its commands (ClientReplication).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/net/net_server.h"
#include "engine/net/replication_messages.h"
#include "engine/scene/world.h"
#include "protocol/net_classes.h"
#include "server/replication/observer_policy.h"
#include "protocol/remote_methods.h"
#include "world/game_world.h"

namespace dm {

struct ReplicationSettings {
    // Of every object whose template gives none, until SetSendInterval says otherwise.
    double sendInterval = 0.1;
    // Where an object's template is found by the name it was made from: its networking settings say what
    // only the owner is sent (net_classes.h). The clients must find the same templates.
    std::function<const Prototype*(const std::string&)> templates = FindContentTemplate;
};

class ServerReplication final : public RemoteCalls, public WorldListener {
public:
    using Settings = ReplicationSettings;

    // Becomes `world`'s remote calls and its engine world's listener (hearing at once of the networked
    // objects already there), and registers the command and add-player handlers on `server`. Those
    // handlers refer to this object: keep it alive while `server` is polled. `methods` must outlive it.
    ServerReplication(net::NetServer& server, GameWorld& world, Settings settings = {},
                      const RemoteMethodTable& methods = GameRemoteMethods());
    ~ServerReplication() override;
    ServerReplication(const ServerReplication&) = delete;
    ServerReplication& operator=(const ServerReplication&) = delete;

    // See above. Flush the server after it to send at once.
    void Update();

    // ---- connections ----
    // A host's own client: observes and owns like any other, but is sent nothing.
    void SetLocalClient(net::ConnectionId id) { localClient_ = id; }
    // A connection in the world observes objects (the policy decides which) from the next Update.
    void EnterWorld(net::ConnectionId id);
    // Back to the lobby: what it observed is destroyed on its side. A closed connection leaves by itself.
    void LeaveWorld(net::ConnectionId id);
    bool IsInWorld(net::ConnectionId id) const { return slotOf_.count(id) != 0; }
    // Makes `player` the connection's player: it owns it, and it enters the world. False, logged, for an
    // object that is not networked, already spawned on that connection, or a connection the server does
    // not have.
    bool AddPlayer(net::ConnectionId id, WorldObject& player);
    // The add-player request of a logged-in connection, with the character index its 4 extra bytes carry.
    // A request without exactly 4 extra bytes is ignored with one log line.
    std::function<void(net::Connection&, int32_t characterIndex)> onAddPlayer;

    // ---- objects ----
    bool IsNetworked(ObjectId id) const { return indexOf_.count(id) != 0; }
    size_t NetworkedCount() const { return records_.size(); }
    // The connection whose commands the object accepts, and the only client its target calls reach. It is
    // fixed once the object was spawned on that connection: false, logged, then.
    bool SetOwner(ObjectId id, net::ConnectionId owner);
    net::ConnectionId OwnerOf(ObjectId id) const;
    // The object the connection owns (its player); kNoObject if none.
    ObjectId PlayerOf(net::ConnectionId id) const;
    bool SetSendInterval(ObjectId id, double seconds);
    // The connections the object is spawned on (the host's own client included), ascending.
    std::vector<net::ConnectionId> ObserversOf(ObjectId id) const;
    bool IsObservedBy(ObjectId id, net::ConnectionId connection) const;

    // nullptr puts back the default (EveryoneObserves); the policy must outlive its use.
    void SetObserverPolicy(ObserverPolicy* policy);
    // Every object's observers are asked for again at the next Update.
    void RebuildObservers() { rebuildAll_ = true; }

    // ---- RemoteCalls ----
    void Send(Entity& on, CallKind kind, const RemoteCall& call) override;
    bool RunsOnLocalClient(const Entity& on, CallKind kind) const override;
    // `on` is spawned on the connection that owns `viewer` (false when nobody owns it).
    bool OwnerObserves(const Entity& viewer, const Entity& on) const override;

    // ---- WorldListener ----
    void OnObjectAdded(WorldObject& object) override;
    void OnObjectDestroyed(WorldObject& object) override;

private:
    using Slot = uint32_t;  // index into clients_
    // A client's share of this Update's deltas: ranges of frameDeltas_, in order. Neighbouring entries
    // make one range, so a client that observes everything has a single range to send.
    struct Client {
        net::ConnectionId id = net::kNoConnection;  // kNoConnection: a free slot
        net::Connection* connection = nullptr;      // valid while the server's Removals() is removalsSeen_
        std::vector<std::pair<size_t, size_t>> ranges;
        size_t pendingBytes = 0;
    };
    struct Record {
        ObjectId id = kNoObject;
        WorldObject* object = nullptr;  // null once destroyed
        const NetClass* netClass = nullptr;
        net::ConnectionId owner = net::kNoConnection;
        double sendInterval = 0.1;
        net::SyncFilter ownerOnly;  // left out for observers other than the owner
        double lastSend = -std::numeric_limits<double>::infinity();
        std::vector<Slot> observers;  // spawned on, ascending
        std::vector<Slot> joining;    // to spawn on in this Update, after the deltas; ascending
        bool observersDue = true;
        double nextRebuild = 0;  // when its observers are asked for again
    };

    Record* Find(ObjectId id);
    const Record* Find(ObjectId id) const;
    // Sent to: anything but the host's own client.
    bool Remote(Slot s) const { return clients_[s].id != localClient_; }
    // Gets the state the owner alone is sent: the owner itself, or anyone when nothing is kept for it.
    bool SeesAll(const Record& r, Slot s) const { return r.ownerOnly.Empty() || clients_[s].id == r.owner; }
    // The slot's connection; null once it closed. Looked up again only after the server removed some
    // connection since this layer last forgot the closed ones.
    net::Connection* ConnectionOf(Slot s) const {
        return server_.Removals() == removalsSeen_ ? clients_[s].connection : server_.Find(clients_[s].id);
    }
    void DropSlot(Slot s);
    void ForgetClosedConnections();
    void RemoveDestroyed();
    void UpdateObservers(double now);
    void UpdateObservers(Record& record);
    // The connections that entered the world since the last Update join `record`'s observers where the
    // policy says they observe it.
    void AddNewcomers(Record& record);
    void SendDeltas(double now);
    // The delta of `r` without `leftOut`, to its remote observers for whom SeesAll is `seesAll`; written
    // once, when the first of them needs it.
    void AddDelta(Record& r, net::SyncFilter leftOut, bool seesAll);
    void AppendDelta(Slot s, size_t begin, size_t end);
    void FlushDeltas(Slot s);
    void SendSpawns();
    void SendDestroy(Slot s, ObjectId id);
    void CountObservers(Record& record);

    void OnCommand(net::Connection& from, const net::CommandMsg& msg);
    void OnAddPlayerRequest(net::Connection& from, const net::AddPlayerMsg& msg);

    net::NetServer& server_;
    GameWorld& world_;
    Settings settings_;
    const RemoteMethodTable& methods_;
    EveryoneObserves defaultPolicy_;
    ObserverPolicy* policy_ = &defaultPolicy_;
    bool rebuildAll_ = true;
    // Entered the world, not yet asked about by every object: the policy could not place them yet, or
    // this Update is still to come.
    std::vector<Slot> newcomers_;
    std::vector<Slot> placedNewcomers_;
    net::ConnectionId localClient_ = net::kNoConnection;
    uint64_t removalsSeen_ = 0;

    std::vector<Client> clients_;
    std::vector<Slot> freeSlots_;
    std::unordered_map<net::ConnectionId, Slot> slotOf_;
    std::vector<net::ConnectionId> inWorld_;  // ascending, for the policy

    std::vector<Record> records_;
    std::unordered_map<ObjectId, size_t> indexOf_;

    // Scratch buffers that keep their capacity across frames.
    // This Update's delta entries, each written once whoever observes it, after the ObjectDeltasMsg id.
    net::NetWriter frameDeltas_;
    net::NetWriter state_;
    net::NetWriter ownerState_;
    net::NetWriter args_;
    net::NetWriter packet_;
    std::vector<net::ConnectionId> wanted_;
    std::vector<Slot> wantedSlots_, gone_;
};

}  // namespace dm
