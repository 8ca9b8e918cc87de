/*
 * Makes, populates and removes the per-key copies of a dungeon. EnterInstancePortal finds or
 * creates the copy for a player's key, and Update later decides whether that copy is still needed:
 * a server looks for members inside, a client watches its own player. The template's `instances`
 * map and each copy's `templateInstance` point at each other, so whichever goes first must clear
 * the other's link; DestroyInstance and OnDestroyed do this. Only the server spawns monsters and
 * moves players, while a client builds the copy alone.
 */
#include "areas/instance.h"

#include <set>

#include "areas/instance_key.h"
#include "content/field_reader.h"
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

void InstanceTemplate::Read(FieldReader& r) {
    PropTemplate::Read(r);
    ReadVector3(r, "boundsCenter", boundsCenter);
    // The sides are tested only when the field was read, as the default box is valid. Writing the
    // test as a negated "above 0" also rejects NaN.
    if (ReadVector3(r, "boundsSize", boundsSize) && !(boundsSize.x > 0 && boundsSize.y > 0 && boundsSize.z > 0))
        r.Fail("boundsSize", "every side of the dungeon's box must be above 0");
    ReadVector3(r, "entry", entry);
    ReadVector3(r, "exit", exit);
    r.Read("requiredLevel", requiredLevel);
    r.Read("instanceLimit", instanceLimit);
    if (instanceLimit < 0) r.Fail("instanceLimit", "must not be below 0");
    r.Read("partyCheckInterval", partyCheckInterval);
    if (!(partyCheckInterval > 0)) r.Fail("partyCheckInterval", "must be above 0 seconds");
    r.ReadList<InstanceSpawnPoint>("spawnPoints", spawnPoints, [](FieldReader& s, InstanceSpawnPoint& point) {
        s.Read("template", point.spawnTemplate);
        // Only the presence of a name is checked here; whether such a template exists comes out
        // when CreateInstance resolves it.
        if (point.spawnTemplate.Name().empty()) s.Fail("template", "every spawn point names the template it spawns");
        ReadVector3(s, "offset", point.offset);
        s.Read("yaw", point.yaw);
    });
}

std::unique_ptr<WorldObject> InstanceTemplate::NewObject() const { return std::make_unique<Instance>(*this); }

// The object keeps a reference to its definition, so the definition must outlive it.
Instance::Instance(const InstanceTemplate& definition) : Prop(definition.collider), definition_(definition) {}

Bounds Instance::bounds() const {
    // Bounds takes half sizes: a side of 10 becomes an extent of 5 either way from the centre.
    return {transform().position() + definition_.boundsCenter, definition_.boundsSize * 0.5f};
}

Vector3 Instance::entryPosition() const { return transform().position() + definition_.entry; }

float InstanceZOffset(const InstanceTemplate& definition, int32_t partyId) {
    // With a depth of 10 and the range of 100, key 3 lies 330 along z, and neighbouring keys keep
    // 100 between their boxes. Server and client both place their copies with this, so the same
    // key and definition give the same spot.
    return (definition.boundsSize.z + kInstanceVisRange) * float(partyId);
}

Instance* FindInstanceTemplate(GameWorld& world, const std::string& name) {
    auto* found = dynamic_cast<Instance*>(world.objects().FindByName(name));
    // A copy is an Instance as well; key 0 is what marks the placed template.
    return found && found->partyId == 0 ? found : nullptr;
}

namespace {
// The living entities: those destroyed this frame are still listed until the destroy pass.
size_t EntityCount(GameWorld& world) {
    size_t n = 0;
    world.ForEachEntity([&](Entity* e) { n += !e->IsDestroyed(); });
    return n;
}
}  // namespace

Instance* CreateInstance(GameWorld& world, Instance& templ, int32_t partyId) {
    const std::string& name = templ.name();
    if (templ.instances.count(partyId)) {
        log::Warning("Instance {} was already created for partyId={}. This should never happen.", name, partyId);
        return nullptr;
    }
    // Counts live copies only, so with a limit of 5 the sixth key is refused until one of the five
    // is destroyed. A limit of 0 closes the dungeon.
    if (int32_t(templ.instances.size()) >= templ.definition().instanceLimit) return nullptr;
    const float zOffset = InstanceZOffset(templ.definition(), partyId);
    log::Info("Creating {} Instance with zOffset={}", name, zOffset);
    const Vector3 origin = templ.transform().position();
    const Quaternion rotation = templ.transform().rotation();
    auto* copy = dynamic_cast<Instance*>(
        world.Instantiate(templ.definition(), origin + Vector3{0, 0, zOffset}, rotation));
    if (!copy) return nullptr;
    copy->SetName(name + "(" + std::to_string(partyId) + ")");
    copy->templateInstance = &templ;
    copy->partyId = partyId;
    copy->game = &world;
    // Registered before anything is spawned, so the copy can be found by its key from here on.
    templ.instances[partyId] = copy;
    // A client stops here with the copy itself; the spawn points are the server's work.
    if (!world.IsServer()) return copy;
    copy->entitiesBefore = EntityCount(world);
    for (const InstanceSpawnPoint& point : templ.definition().spawnPoints) {
        const ObjectTemplate* spawn = point.spawnTemplate.Get();
        if (!spawn) {
            log::Error("instance {}: no template named {}; its spawn point stays empty", name, point.spawnTemplate.Name());
            continue;
        }
        // Offsets turn with the dungeon. For an unrotated template at z 40, depth 10 and key 2,
        // the copy stands at z 260 and an offset of z 5 spawns at 265.
        const Vector3 at = copy->transform().position() + rotation * point.offset;
        if (WorldObject* made = world.Instantiate(*spawn, at, rotation * Quaternion::Euler(0, point.yaw, 0))) {
            made->SetName(spawn->Name());
            ++copy->spawned;
        }
    }
    log::Info("Instance {} spawned {} networked objects", copy->name(), copy->spawned);
    return copy;
}

namespace {

// The distinct players with a collider in the box.
std::vector<Player*> PlayersIn(GameWorld& world, const Bounds& box, Quaternion rotation) {
    std::set<ObjectId> seen;
    std::vector<Player*> players;
    for (physics::ColliderId id : world.physics().OverlapBox(box.center, box.extents, rotation)) {
        const physics::ColliderDesc* collider = world.physics().Find(id);
        // One owner can have several colliders in the box; the set lets each owner through once,
        // so no player is listed twice.
        if (!collider || !seen.insert(collider->owner).second) continue;
        Entity* entity = world.FindEntity(collider->owner);
        if (Player* player = entity ? entity->AsPlayer() : nullptr) players.push_back(player);
    }
    return players;
}

}  // namespace

void DestroyInstance(Instance& copy) {
    // The key is freed first, so entering the portal again makes a new copy instead of finding
    // this one.
    if (copy.templateInstance) copy.templateInstance->instances.erase(copy.partyId);
    GameWorld* world = copy.game;
    if (!world) return;
    if (world->IsServer()) {
        const Bounds box = copy.bounds();
        std::set<ObjectId> seen;
        size_t removed = 0;
        for (physics::ColliderId id : world->physics().OverlapBox(box.center, box.extents, copy.transform().rotation())) {
            const physics::ColliderDesc* collider = world->physics().Find(id);
            // As in PlayersIn, each owner is handled once; otherwise an entity with two colliders
            // would be warped or counted twice.
            if (!collider || !seen.insert(collider->owner).second) continue;
            Entity* entity = world->FindEntity(collider->owner);
            // Owners that are not entities are passed over, so the sweep leaves them alone; the
            // copy itself is destroyed at the end.
            if (!entity) continue;
            if (Player* player = entity->AsPlayer()) {
                player->Warp(copy.definition().exit);
            } else {
                world->objects().Destroy(entity->id());
                ++removed;
            }
        }
        log::Info("Instance {} took {} networked objects with it; the world holds {} entities, {} before it was made",
                  copy.name(), removed, EntityCount(*world), copy.entitiesBefore);
    }
    // With the link cleared, OnDestroyed has nothing left to erase for this copy.
    copy.templateInstance = nullptr;
    world->objects().Destroy(copy.id());
}

void Instance::Update(double) {
    // The template has key 0 and no world set, so it does no checks of its own.
    if (partyId <= 0 || !game) return;
    if (game->IsServer())
        CheckOccupancyOnServer();
    else
        CheckLocalPlayerOnClient();
}

void Instance::CheckOccupancyOnServer() {
    const double now = game->Now();
    if (now < nextPartyCheckTime) return;
    // The time starts at 0 and moves on from the moment of the check: one made at 12 with an
    // interval of 30 puts the next at 42.
    nextPartyCheckTime = now + definition_.partyCheckInterval;
    int32_t members = 0;
    // Keys are worked out anew at each check, so someone standing inside whose key has changed
    // since entering no longer keeps the copy alive.
    for (Player* player : PlayersIn(*game, bounds(), transform().rotation()))
        if (CalculateInstancePlayerID(*player) == partyId) ++members;
    if (members > 0) return;
    log::Info("Instance {} destroyed because no members of party {} are in it anymore.", name(), partyId);
    DestroyInstance(*this);
}

void Instance::CheckLocalPlayerOnClient() {
    Entity* local = game->FindEntity(game->localPlayerId());
    if (local && bounds().Contains(local->transform().position())) {
        // The client makes its copy before the server's warp has put the player inside. Without
        // this flag the first update would find the player outside and destroy the copy at once.
        localPlayerEnteredYet = true;
    } else if (localPlayerEnteredYet) {
        log::Info("Instance {} destroyed for local player because he left the instance.", name());
        DestroyInstance(*this);
    }
}

// The copy's collider is its way out: the server puts whoever walks into it at the exit.
void Instance::OnTriggerEnter(WorldObject& other) {
    // On the template `game` is null, so walking into the placed object's collider sends nobody to
    // the exit.
    if (!game || !game->IsServer() || partyId <= 0) return;
    auto* entity = dynamic_cast<Entity*>(&other);
    if (Player* player = entity ? entity->AsPlayer() : nullptr) player->Warp(definition_.exit);
}

void Instance::OnDestroyed() {
    if (templateInstance) {
        auto mine = templateInstance->instances.find(partyId);
        // Covers a copy destroyed by another way than DestroyInstance. The pointer is compared so
        // that a different copy listed under the same key is not removed.
        if (mine != templateInstance->instances.end() && mine->second == this) templateInstance->instances.erase(mine);
    }
    // When the template goes first, its copies live on without a link back; DestroyInstance
    // accepts that and skips the erase.
    for (auto& [key, copy] : instances) copy->templateInstance = nullptr;
    instances.clear();
}

void EnterInstancePortal(Player& player, Instance* templ) {
    if (!templ) return;
    GameWorld& world = player.world();
    const bool server = world.IsServer();
    // A host counts as server, not as controlling client, so it goes through this once, with the
    // server's duties.
    const bool controlling = !server && world.IsClient() && world.localPlayerId() == player.id();
    if (!server && !controlling) {
        log::Info("Not allowed in the instance.");
        return;
    }
    const int32_t required = templ->definition().requiredLevel;
    // The required level itself is enough: with 10 required, level 9 is turned away and level 10
    // enters.
    if (player.level.get() < required) {
        if (world.IsClient()) player.Info("Portal requires level " + std::to_string(required));
        return;
    }
    const bool inParty = player.party.get().partyId > 0;
    const int32_t key = CalculateInstancePlayerID(player);
    const std::string keyText = std::string(inParty ? " with partyId=" : " with playerId=") + std::to_string(key);
    if (auto existing = templ->instances.find(key); existing != templ->instances.end()) {
        // A client does not move the player itself; it only logs and leaves the warp to the
        // server.
        if (server) player.Warp(existing->second->entryPosition());
        log::Info("Teleporting {} to existing instance={}{}", player.name(), existing->second->name(), keyText);
        return;
    }
    Instance* copy = CreateInstance(world, *templ, key);
    // Covers the limit as well as a failed creation. The player is told by the server alone, so
    // the message is not given twice.
    if (!copy) {
        if (server)
            player.Info("There are already too many " + templ->name() + " instances. Please try again later.");
        return;
    }
    if (server) player.Warp(copy->entryPosition());
    log::Info("Teleporting {} to new instance={}{}", player.name(), copy->name(), keyText);
}

}  // namespace dm
