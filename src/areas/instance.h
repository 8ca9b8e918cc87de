#pragma once
// Dungeon instances. A dungeon is authored once, as a template of kind "Instance" placed in the scene;
// entering its portal makes a copy far along z for the player's instance key (areas/instance_key.h),
// spawns the dungeon's monsters into it on the server and puts the player at its entry. The server
// examines each copy every `partyCheckInterval` and destroys it, with every networked object inside,
// once nobody of its key stands in it. A client builds its own scenery copy when its player passes the
// portal and drops it once the player has been inside and left.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/object_template.h"
#include "engine/core/math.h"

namespace dm {

class GameWorld;
class Player;

// How far apart copies lie besides their own depth: the visibility range, so no copy sees another.
inline constexpr float kInstanceVisRange = 100;

struct InstanceSpawnPoint {
    DefinitionRef<ObjectTemplate> spawnTemplate;  // a networked template (monster, NPC)
    Vector3 offset;                               // from the dungeon object's position
    float yaw = 0;
};

// Template kind "Instance". The box is the dungeon's extent (its scenery has no renderers to measure);
// the exit trigger (the object's collider) puts players back at `exit`.
class InstanceTemplate : public PropTemplate {
public:
    static constexpr const char* kKindLabel = "instance";

    Vector3 boundsCenter;             // offset of the box from the object's position
    Vector3 boundsSize{10, 10, 10};   // full size
    Vector3 entry;                    // offset of where players are put
    Vector3 exit;                     // world position where leaving (or a destroyed copy) puts players
    int32_t requiredLevel = 1;
    int32_t instanceLimit = 5;
    float partyCheckInterval = 30;
    std::vector<InstanceSpawnPoint> spawnPoints;

    void Read(FieldReader& reader) override;

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

class Instance final : public Prop {
public:
    explicit Instance(const InstanceTemplate& definition);
    bool WantsUpdate() const override { return true; }
    void Update(double dt) override;
    void OnTriggerEnter(WorldObject& other) override;
    void OnDestroyed() override;

    const InstanceTemplate& definition() const { return definition_; }
    Bounds bounds() const;
    Vector3 entryPosition() const;

    // On the template: the live copies by instance key.
    std::map<int32_t, Instance*> instances;
    double nextPartyCheckTime = 0;
    bool localPlayerEnteredYet = false;
    Instance* templateInstance = nullptr;  // on a copy
    int32_t partyId = 0;                   // on a copy: its key; 0 on the template
    GameWorld* game = nullptr;             // on a copy: the world it was made in
    // On a server's copy: the world's entities just before the copy was made, and those it spawned; its
    // destruction logs what it took and how many entities are left, which should be as many as before.
    size_t entitiesBefore = 0;
    size_t spawned = 0;

private:
    void CheckOccupancyOnServer();
    void CheckLocalPlayerOnClient();

    const InstanceTemplate& definition_;
};

// zOffset of a template's copy for `partyId`, in single precision: (z size + visibility range) * key.
float InstanceZOffset(const InstanceTemplate& definition, int32_t partyId);

// Makes a copy of `templ` for `partyId`, with its monsters on a server; nullptr when one exists already
// (logged as a fault) or the template is at its limit.
Instance* CreateInstance(GameWorld& world, Instance& templ, int32_t partyId);

// Drops the copy from its template's list; on a server also destroys every networked object standing in
// it. Players still inside are put at the dungeon's exit rather than destroyed, so nobody is dropped
// from the game unsaved.
void DestroyInstance(Instance& copy);

// The dungeon template named `name` in the world (the placed object, not a copy); nullptr if none.
Instance* FindInstanceTemplate(GameWorld& world, const std::string& name);

// Entering a dungeon's portal: the level test, the key, then the existing copy or a new one. Runs on the
// server and on the client that controls the player; any other process logs and builds nothing.
void EnterInstancePortal(Player& player, Instance* templ);

}  // namespace dm
