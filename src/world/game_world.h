#pragma once
// The game's view of one world: the engine world that owns the objects, the roles this process plays
// (server, client, or both on a host), the navigation mesh and physics of the loaded scene, and the
// call interface that carries broadcast and target calls to clients.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/timers.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "world/respawn_settings.h"

namespace dm {

class Entity;
class Player;

// Where characters enter the world and respawn; a class name limits it to that class, empty serves all.
struct StartPosition {
    Vector3 position;
    std::string className;
};

// Carries calls made on the server to the clients. Without one (tests, a single process) only the
// local client's side runs.
class RemoteCalls {
public:
    virtual ~RemoteCalls() = default;
    // `callName` is the call's stable name ("RpcOnDamageReceived"); the networking layer encodes it.
    virtual void Broadcast(Entity& on, const std::string& callName) = 0;
    virtual void Target(Entity& on, const std::string& callName) = 0;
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

    void SetNavMesh(std::shared_ptr<nav::NavMesh> mesh) { navMesh_ = std::move(mesh); }
    const std::shared_ptr<nav::NavMesh>& navMesh() const { return navMesh_; }
    // True when the straight line between the points stays on the mesh (no wall between them); with no
    // mesh loaded nothing stands in the way.
    bool NavRaycastClear(Vector3 from, Vector3 to) const;

    physics::PhysicsWorld& physics() { return physics_; }

    RespawnSettings& respawn() { return respawn_; }
    std::vector<StartPosition>& startPositions() { return startPositions_; }
    const std::vector<StartPosition>& startPositions() const { return startPositions_; }
    // Every player in this world on this process, by character name.
    std::unordered_map<std::string, Player*>& onlinePlayers() { return onlinePlayers_; }

    Entity* FindEntity(ObjectId id);
    const Entity* FindEntity(ObjectId id) const;

    // Adds an entity made elsewhere (from a template, in a test): attaches it to this world, then the
    // engine world takes it; a server starts it at once.
    Entity& Spawn(std::unique_ptr<Entity> entity, Vector3 position, Quaternion rotation = {});
    // Makes an object from a template: entities are spawned as above, scenery is added with its collider.
    // nullptr, logged, when the template makes nothing.
    WorldObject* Instantiate(const Prototype& prototype, Vector3 position, Quaternion rotation = {});

    void SetRemoteCalls(RemoteCalls* calls) { calls_ = calls; }
    // Runs `local` on this process's client (if it is one) and hands the call to the network.
    void Broadcast(Entity& on, const std::string& callName, const std::function<void()>& local);
    void TargetCall(Entity& on, const std::string& callName, const std::function<void()>& local);

    // Damage popups shown on this client; the renderer draws them and lets them rise and fade.
    struct DamagePopup {
        std::string templateName;
        Vector3 position;
        std::string text;
        double shownAt = 0;
    };
    void ShowDamagePopup(const std::string& templateName, Vector3 position, std::string text);
    std::vector<DamagePopup>& damagePopups() { return damagePopups_; }

private:
    void DispatchTriggerEvents();

    World& objects_;
    Roles roles_;
    std::shared_ptr<nav::NavMesh> navMesh_;
    physics::PhysicsWorld physics_;
    RespawnSettings respawn_;
    std::vector<StartPosition> startPositions_;
    std::unordered_map<std::string, Player*> onlinePlayers_;
    RemoteCalls* calls_ = nullptr;
    FixedStepHandlerId triggerHandler_ = 0;
    std::vector<DamagePopup> damagePopups_;
};

}  // namespace dm
