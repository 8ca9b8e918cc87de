#pragma once
// The game's view of one world: the engine world that owns the objects, the roles this process plays
// (server, client, or both on a host), the navigation mesh and physics of the loaded scene, and the
// call interface that carries broadcast and target calls to clients.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/id_table.h"
#include "engine/core/random.h"
#include "engine/core/timers.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "world/chat_message.h"
#include "world/nav_ray_memo.h"
#include "world/party_system.h"
#include "world/respawn_settings.h"

namespace dm {

class Entity;
class GuildSystem;
class Player;

// Where characters enter the world and respawn; a class name limits it to that class, empty serves all.
struct StartPosition {
    Vector3 position;
    std::string className;
};

// What the networking layer knows a command or call method by: its class and its arguments, as values in
// order. Commands and calls return nothing.
template <typename>
struct RemoteMethodTraits;
template <typename C, typename... P>
struct RemoteMethodTraits<void (C::*)(P...)> {
    using Class = C;
    using ArgTuple = std::tuple<std::decay_t<P>...>;
};
// The object a command or call method of class C runs on, found from the networked object it was made
// on: that object itself, or for a part of an object with a networked class of its own (PlayerChat on its
// Player) what the class's RemoteReceiverOf finds. Null when the object has none.
template <typename C>
C* RemoteReceiver(WorldObject& on) {
    if constexpr (requires { C::RemoteReceiverOf(on); })
        return C::RemoteReceiverOf(on);
    else
        return dynamic_cast<C*>(&on);
}
// One address per command or call method, the same in every file: the networking layer's key for it.
template <auto Method>
inline constexpr char kRemoteMethodKey = 0;

enum class CallKind : uint8_t { Broadcast, Target };

// One broadcast or target call on its way to the network. It lives for the duration of the hand-over.
struct RemoteCall {
    const void* key = nullptr;                 // &kRemoteMethodKey<&Class::RpcMethod>: the call's method
    const std::type_info* argsType = nullptr;  // the std::tuple type `args` points to
    const void* args = nullptr;

    template <auto Call>
    bool Is() const { return key == &kRemoteMethodKey<Call>; }
};

// Carries calls made on the server to the clients. Without one (tests, a single process) only the
// local client's side runs.
class RemoteCalls {
public:
    virtual ~RemoteCalls() = default;
    // The call with its arguments, for the networking layer to encode (a recorder may only note it).
    virtual void Send(Entity& on, CallKind kind, const RemoteCall& call) = 0;
    // Whether this process's own client (a host's) runs the call's client side: a broadcast when that client
    // observes `on`, a target call when it owns `on`.
    virtual bool RunsOnLocalClient(const Entity& /*on*/, CallKind /*kind*/) const { return true; }
    // Whether the client that owns `viewer` observes `on` now (the object is spawned on it). Without
    // observers to ask, a player's own client alone is known to see it.
    virtual bool OwnerObserves(const Entity& viewer, const Entity& on) const { return &viewer == &on; }
};

class GameWorld {
public:
    struct Roles {
        bool server = true;
        bool client = false;  // a host is both
    };

    GameWorld(World& objects, Roles roles);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    World& objects() { return objects_; }
    double Now() const { return objects_.Now(); }
    Random& random() { return objects_.random(); }
    Timers& timers() { return objects_.timers(); }
    bool IsServer() const { return roles_.server; }
    bool IsClient() const { return roles_.client; }
    // A dedicated server draws nothing: no overlays, popups or sounds.
    bool IsHeadless() const { return roles_.server && !roles_.client; }

    void SetNavMesh(std::shared_ptr<nav::NavMesh> mesh) {
        navMesh_ = std::move(mesh);
        navRays_.Clear();
    }
    const std::shared_ptr<nav::NavMesh>& navMesh() const { return navMesh_; }
    // True when the straight line between the points stays on the mesh (no wall between them); with no
    // mesh loaded nothing stands in the way. Answers are remembered until the mesh changes.
    bool NavRaycastClear(Vector3 from, Vector3 to) const;

    physics::PhysicsWorld& physics() { return physics_; }

    TovRespawn& respawn() { return respawn_; }
    std::vector<StartPosition>& startPositions() { return startPositions_; }
    const std::vector<StartPosition>& startPositions() const { return startPositions_; }
    // Every player in this world on this process, by character name.
    std::unordered_map<std::string, Player*>& onlinePlayers() { return onlinePlayers_; }
    // The server's parties (the registry is empty on a pure client).
    PartySystem& parties() { return parties_; }
    // Whether the client owning `viewer` observes `on`; see RemoteCalls::OwnerObserves. Without a
    // networking layer only a player's own client is known to see it.
    bool OwnerObserves(const Entity& viewer, const Entity& on) const {
        return calls_ ? calls_->OwnerObserves(viewer, on) : &viewer == &on;
    }
    // The server's guilds in use (world/guild_system.h).
    GuildSystem& guilds() { return *guilds_; }

    // The live entity with that id, or nullptr (also for objects that are no entities).
    Entity* FindEntity(ObjectId id);
    const Entity* FindEntity(ObjectId id) const;
    // Every live entity of this world, in no particular order.
    template <typename F>
    void ForEachEntity(F&& f) const {
        entities_.ForEach(f);
    }
    // Entity::OnDestroyed: the entity is no longer found.
    void ForgetEntity(ObjectId id) { entities_.Erase(id); }

    // Adds an entity made elsewhere (from a template, in a test): attaches it to this world, then the
    // engine world takes it; a server starts it at once.
    Entity& Spawn(std::unique_ptr<Entity> entity, Vector3 position, Quaternion rotation = {});
    // As Spawn, for an entity `madeFrom` made and something filled in first (a character loaded from the
    // database): the object remembers the template's name, which networking sends to clients. nullptr,
    // logged, when the engine world refuses it.
    Entity* SpawnMadeFrom(std::unique_ptr<Entity> entity, const Prototype& madeFrom, Vector3 position,
                          Quaternion rotation = {});
    // Makes an object from a template: entities are spawned as above, scenery is added with its collider.
    // nullptr, logged, when the template makes nothing.
    WorldObject* Instantiate(const Prototype& prototype, Vector3 position, Quaternion rotation = {});
    // A client's copy of a server object: as Instantiate, under the server's id. nullptr, logged, when the
    // template makes nothing or the id cannot be taken (see World::AddWithId).
    WorldObject* InstantiateCopy(const Prototype& prototype, ObjectId id, Vector3 position, Quaternion rotation = {});

    // Saves the players together, all or none, and runs `saved` on this thread once that is in the file
    // (or could not be). The server's database sets it; a world without one runs `saved` at once.
    using SaveTogetherFunction = std::function<void(const std::vector<Player*>&, std::function<void()> saved)>;
    void SetSaveTogether(SaveTogetherFunction save) { saveTogether_ = std::move(save); }
    void SaveTogether(const std::vector<Player*>& players, std::function<void()> saved) {
        if (saveTogether_)
            saveTogether_(players, std::move(saved));
        else
            saved();
    }

    // Credits the character's unprocessed coin orders and runs `credited` on this thread with their
    // amounts once the coins and the orders' marks are in the file together. The server's database sets
    // it; a world without one has no orders.
    using CoinOrdersFunction =
        std::function<void(const std::string& character, std::function<void(const std::vector<int64_t>&)> credited)>;
    void SetCoinOrders(CoinOrdersFunction orders) { coinOrders_ = std::move(orders); }
    void FetchCoinOrders(const std::string& character, std::function<void(const std::vector<int64_t>&)> credited) {
        if (coinOrders_) coinOrders_(character, std::move(credited));
    }

    void SetRemoteCalls(RemoteCalls* calls) { calls_ = calls; }
    // A pure client's own player, set by its replication when the server spawns it (kNoObject before);
    // features that run only on the client controlling a player (dungeon scenery) ask for it.
    void SetLocalPlayerId(ObjectId id) { localPlayerId_ = id; }
    ObjectId localPlayerId() const { return localPlayerId_; }
    RemoteCalls* remoteCalls() const { return calls_; }

    // A broadcast call (to every client observing `on`) or a target call (to the client owning `on`).
    // `Call` is the Rpc/Target method making it, which the networking layer knows the call by; `args` are
    // that method's arguments, and `local` is its client side. The server hands the call to the network
    // and, on a host, runs `local` when the host's own client is concerned. A client runs `local` only
    // while it replays a call received from the server (see ReceivedCallScope), which it does by calling
    // the same method; so a call method does nothing but hand itself over here.
    template <auto Call, typename... Args>
    void Broadcast(Entity& on, const std::function<void()>& local, Args&&... args) {
        Hand<Call>(CallKind::Broadcast, on, local, std::forward<Args>(args)...);
    }
    template <auto Call, typename... Args>
    void TargetCall(Entity& on, const std::function<void()>& local, Args&&... args) {
        Hand<Call>(CallKind::Target, on, local, std::forward<Args>(args)...);
    }

    // Opened by a client's networking layer around each call it received: calls made meanwhile run their
    // client side.
    class ReceivedCallScope {
    public:
        explicit ReceivedCallScope(GameWorld& world) : world_(world) { ++world_.receivedCallDepth_; }
        ~ReceivedCallScope() { --world_.receivedCallDepth_; }
        ReceivedCallScope(const ReceivedCallScope&) = delete;
        ReceivedCallScope& operator=(const ReceivedCallScope&) = delete;

    private:
        GameWorld& world_;
    };

    // Damage popups shown on this client; the renderer draws them and lets them rise and fade.
    struct DamagePopup {
        std::string templateName;
        Vector3 position;
        std::string text;
        double shownAt = 0;
    };
    void ShowDamagePopup(const std::string& templateName, Vector3 position, std::string text);
    std::vector<DamagePopup>& damagePopups() { return damagePopups_; }
    // Chat lines this client received; the chat window takes them.
    ChatInbox& chatInbox() { return chatInbox_; }

private:
    void DispatchTriggerEvents();
    // Spawn's work; with a prototype the object remembers its name, with an id it is a copy under that id.
    Entity* SpawnEntity(std::unique_ptr<Entity> entity, Vector3 position, Quaternion rotation,
                        const Prototype* madeFrom, ObjectId id);
    WorldObject* InstantiateAs(const Prototype& prototype, ObjectId id, Vector3 position, Quaternion rotation);

    template <auto Call, typename... Args>
    void Hand(CallKind kind, Entity& on, const std::function<void()>& local, Args&&... args) {
        typename RemoteMethodTraits<decltype(Call)>::ArgTuple values{std::forward<Args>(args)...};
        HandCall(kind, on, RemoteCall{&kRemoteMethodKey<Call>, &typeid(values), &values}, local);
    }
    void HandCall(CallKind kind, Entity& on, const RemoteCall& call, const std::function<void()>& local);

    World& objects_;
    Roles roles_;
    std::shared_ptr<nav::NavMesh> navMesh_;
    mutable NavRayMemo navRays_;
    IdTable<Entity> entities_;  // every entity spawned here and not yet destroyed: found without a cast
    physics::PhysicsWorld physics_;
    TovRespawn respawn_;
    std::vector<StartPosition> startPositions_;
    std::unordered_map<std::string, Player*> onlinePlayers_;
    CoinOrdersFunction coinOrders_;
    PartySystem parties_{*this};
    std::unique_ptr<GuildSystem> guilds_;
    ObjectId localPlayerId_ = kNoObject;
    RemoteCalls* calls_ = nullptr;
    SaveTogetherFunction saveTogether_;
    int receivedCallDepth_ = 0;
    FixedStepHandlerId triggerHandler_ = 0;
    TimerId pathSearches_ = 0;
    std::vector<DamagePopup> damagePopups_;
    ChatInbox chatInbox_;
};

}  // namespace dm
