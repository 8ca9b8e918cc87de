/*
 * Connects the engine world's objects to physics, navigation and client calls. Entities enter
 * through SpawnEntity, which places them, lets the engine world take them, then records them by id
 * and gives them a collider; scenery made from a template is added by InstantiateAs itself. Two
 * hooks set up in the constructor drive the rest: trigger contacts at the fixed step and path
 * searches once per frame. HandCall picks by role whether a call goes to the network, runs its
 * client side here, or both.
 */
#include "world/game_world.h"

#include "content/object_template.h"
#include "engine/core/log.h"
#include "world/entity.h"
#include "world/guild_system.h"

namespace dm {

GameWorld::GameWorld(World& objects, Roles roles)
    : objects_(objects), roles_(roles), guilds_(std::make_unique<GuildSystem>(*this)) {
    // Trigger volumes speak at the fixed step: both sides of a contact hear of it, as entities react to
    // the volumes they stand in (safe zones) and volumes to what enters them (aggro areas).
    triggerHandler_ = objects_.AddFixedStepHandler([this](double) { DispatchTriggerEvents(); });
    // Once per frame, before the entities step: the searches agents asked for since the last frame get
    // the mesh's budget, and an agent whose path came walks it in this frame's update.
    pathSearches_ = objects_.Every(0, 0, [this] {
        // Tested on each run, because the mesh can be set or replaced at any time after this hook
        // is made.
        if (navMesh_) navMesh_->UpdatePathRequests();
    });
}

// Both hooks capture `this` and live in the engine world, which is only held by reference here.
// Left in place, they would call into a destroyed GameWorld.
GameWorld::~GameWorld() {
    objects_.CancelTimer(pathSearches_);
    objects_.RemoveFixedStepHandler(triggerHandler_);
}

// Contacts carry ids, looked up afresh for each event. When either object can no longer be found
// the event is dropped for both sides. Otherwise the trigger hears first, then the object that
// touched it.
void GameWorld::DispatchTriggerEvents() {
    for (const auto& e : physics_.Step()) {
        WorldObject* trigger = objects_.Find(e.triggerOwner);
        WorldObject* other = objects_.Find(e.otherOwner);
        if (!trigger || !other) continue;
        switch (e.phase) {
            case physics::TriggerPhase::Enter:
                trigger->OnTriggerEnter(*other);
                other->OnTriggerEnter(*trigger);
                break;
            case physics::TriggerPhase::Stay:
                trigger->OnTriggerStay(*other);
                other->OnTriggerStay(*trigger);
                break;
            case physics::TriggerPhase::Exit:
                trigger->OnTriggerExit(*other);
                other->OnTriggerExit(*trigger);
                break;
        }
    }
}

// Const to callers, yet it fills the mutable memo: the first question about a pair of points costs
// a raycast, later ones a lookup. With no mesh it returns before the memo, so no answer given
// without one is ever remembered.
bool GameWorld::NavRaycastClear(Vector3 from, Vector3 to) const {
    if (!navMesh_) return true;
    if (const bool* known = navRays_.Find(from, to)) return *known;
    const bool clear = navMesh_->Raycast(from, to);
    navRays_.Remember(from, to, clear);
    return clear;
}

// An entity marked destroyed stays in the table until ForgetEntity erases it, so a hit is still
// tested and reported as nullptr.
Entity* GameWorld::FindEntity(ObjectId id) {
    if (id == kNoObject) return nullptr;
    if (Entity* entity = entities_.Find(id)) return entity->IsDestroyed() ? nullptr : entity;
    return dynamic_cast<Entity*>(objects_.Find(id));  // one that joined the engine world some other way
}

const Entity* GameWorld::FindEntity(ObjectId id) const { return const_cast<GameWorld*>(this)->FindEntity(id); }

Entity& GameWorld::Spawn(std::unique_ptr<Entity> entity, Vector3 position, Quaternion rotation) {
    return *SpawnEntity(std::move(entity), position, rotation, nullptr, kNoObject);
}

Entity* GameWorld::SpawnMadeFrom(std::unique_ptr<Entity> entity, const Prototype& madeFrom, Vector3 position,
                                 Quaternion rotation) {
    return SpawnEntity(std::move(entity), position, rotation, &madeFrom, kNoObject);
}
// The entity's world, pose and agent are set before the engine world takes ownership. After that
// move `entity` is empty and only `added` may be used. A refusal returns before the table and
// physics are touched, so neither keeps an entry for it.
Entity* GameWorld::SpawnEntity(std::unique_ptr<Entity> entity, Vector3 position, Quaternion rotation,
                               const Prototype* madeFrom, ObjectId id) {
    entity->AttachTo(*this);
    entity->transform().SetPosition(position);
    entity->transform().SetRotation(rotation);
    entity->agent.SetNavMesh(navMesh_);
    entity->agent.Warp(position);
    Entity* added = madeFrom ? objects_.AddMadeFrom(std::move(entity), *madeFrom, id) : objects_.Add(std::move(entity));
    if (!added) return nullptr;
    entities_.Insert(added->id(), added);
    // The centre is raised by half the height: a collider of height 2 is centred 1 above the
    // entity's position.
    added->collider = physics_.Add(physics::ColliderDesc::Capsule(added->id(), {0, added->colliderHeight * 0.5f, 0},
                                                                  added->colliderRadius, added->colliderHeight));
    physics_.SetPose(added->id(), added->position(), rotation);
    // Last, so that start code can already find the entity by its id and has its collider.
    if (IsServer()) added->OnServerStarted();
    return added;
}

WorldObject* GameWorld::Instantiate(const Prototype& prototype, Vector3 position, Quaternion rotation) {
    return InstantiateAs(prototype, kNoObject, position, rotation);
}

WorldObject* GameWorld::InstantiateCopy(const Prototype& prototype, ObjectId id, Vector3 position,
                                        Quaternion rotation) {
    // InstantiateAs reads kNoObject as "no id asked for", so without this test the copy would be
    // added like a new object instead of under the server's id.
    if (id == kNoObject) {
        log::Error("template {}: a copy needs the id of the object it copies", prototype.Name());
        return nullptr;
    }
    return InstantiateAs(prototype, id, position, rotation);
}

WorldObject* GameWorld::InstantiateAs(const Prototype& prototype, ObjectId id, Vector3 position, Quaternion rotation) {
    std::unique_ptr<WorldObject> object = prototype.Create();
    if (!object) {
        log::Error("template {} made no object", prototype.Name());
        return nullptr;
    }
    // A name the template gave the object itself is kept.
    if (object->name().empty()) object->SetName(prototype.Name());
    if (auto* entity = dynamic_cast<Entity*>(object.get())) {
        // Ownership passes from one unique_ptr to another of the derived type. The release comes
        // only after the cast has succeeded, so the object always has an owner to go to.
        object.release();
        return SpawnEntity(std::unique_ptr<Entity>(entity), position, rotation, &prototype, id);
    }
    WorldObject* added = objects_.AddMadeFrom(std::move(object), prototype, id);
    if (!added) return nullptr;
    added->transform().SetPositionAndRotation(position, rotation);
    physics_.SetPose(added->id(), position, rotation);
    if (auto* prop = dynamic_cast<Prop*>(added); prop && prop->collider()) {
        // The box is described by half sizes: a collider 4 wide is passed as 2.
        auto desc = physics::ColliderDesc::Box(added->id(), prop->collider()->center, prop->collider()->size * 0.5f);
        if (prop->collider()->isTrigger) desc.AsTrigger();
        physics_.Add(desc);
    }
    return added;
}

// A dedicated server only sends. A host sends and may also run `local`. A pure client never sends:
// it runs `local` inside a ReceivedCallScope and otherwise drops the call. The scope is a depth
// count, so closing a nested one does not end the outer one.
void GameWorld::HandCall(CallKind kind, Entity& on, const RemoteCall& call, const std::function<void()>& local) {
    if (!IsServer()) {
        if (receivedCallDepth_ > 0) local();
        return;
    }
    if (calls_) calls_->Send(on, kind, call);
    // Without a networking layer there is nobody to ask, so a host runs its client side every
    // time.
    if (IsClient() && (!calls_ || calls_->RunsOnLocalClient(on, kind))) local();
}

// The time stamp is world time, from which a popup's age can be told.
void GameWorld::ShowDamagePopup(const std::string& templateName, Vector3 position, std::string text) {
    damagePopups_.push_back({templateName, position, std::move(text), Now()});
}

}  // namespace dm
