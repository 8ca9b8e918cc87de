#pragma once
// A small world for the skill tests: real players and monsters, a stand-in for pets (skills tell them all
// apart by their concrete class), fixture content with every skill and item kind, and a record of every
// hit dealt.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/scriptable_item.h"
#include "content/scriptable_skill.h"
#include "support/server_harness.h"
#include "support/still_entity.h"
#include "world/entity.h"
#include "world/monster/monster.h"
#include "world/player/player.h"
#include "world/skills/skill_effect.h"

namespace dm::test {

// Another class than Player and Monster, with the smallest state machine.
using TestPet = StillEntity;

// One DealDamageAt, as the damage hooks saw it.
struct HitSeen {
    ObjectId attacker;
    ObjectId victim;
    int32_t amount;  // before defense
};

// Registers the content families and the item and skill kinds.
void RegisterSkillTestKinds();
// In-memory content of `files` with those kinds.
std::shared_ptr<Content> SkillTestContent(const std::map<std::string, std::string>& files);

// The fixture content every skill test starts from (items, effect templates, skills).
const std::map<std::string, std::string>& SkillFixtureFiles();

class SkillWorld {
public:
    explicit SkillWorld(GameWorld::Roles roles = {true, false});

    // An entity at `at` with full health 1000 and mana 100, defense 0, damage 20, no recovery.
    template <typename T>
    T& Make(Vector3 at) {
        T& e = harness.Spawn<T>(at);
        Prepare(e);
        return e;
    }
    // A monster prepared the same way that neither wanders nor notices who comes near.
    Monster& MakeMonster(Vector3 at);
    // Puts `amount` units of the item named `itemName` into the entity's equipment slot `slot`, growing
    // the list with empty slots as needed.
    void Equip(Entity& entity, int32_t slot, const std::string& itemName, int32_t amount = 1);

    // Every hit since the world was made.
    const std::vector<HitSeen>& Hits() const;
    // The live skill effects of type T, oldest first.
    template <typename T>
    std::vector<T*> Effects() const;

    ServerHarness harness;

private:
    void Prepare(Entity& e);
};

// The fixture definitions by name; a missing one fails the test with an exception.
const ScriptableSkill& SkillNamed(const std::string& name);
template <typename T>
const T& SkillAs(const std::string& name) {
    return dynamic_cast<const T&>(SkillNamed(name));
}
const ScriptableItem& ItemNamed(const std::string& name);

template <typename T>
std::vector<T*> SkillWorld::Effects() const {
    std::vector<T*> found;
    for (WorldObject* o : harness.objects.FindAllWithTag(SkillEffect::kTag))
        if (auto* t = dynamic_cast<T*>(o)) found.push_back(t);
    return found;
}

}  // namespace dm::test
