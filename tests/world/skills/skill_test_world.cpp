/*
 * Builds the worlds and the content that the skill tests run in. Creating content first registers
 * the content families, the item and skill kinds and a damage hook; a SkillWorld then starts a
 * server harness on the fixture definitions and gives its entities fixed values. The hook writes
 * hits to one log shared by the whole process, which each new SkillWorld clears, so only one world
 * at a time can be observed. Skills and items are looked up by name in the current content, and a
 * missing name throws.
 */
#include "skill_test_world.h"

#include <stdexcept>

#include "content/content_families.h"
#include "content/item_records.h"
#include "engine/core/hooks.h"
#include "world/items/item_kinds.h"
#include "world/skills/skill_kinds.h"

namespace dm::test {
namespace {

// The recorder hook is registered globally and knows no SkillWorld, so the log lives here instead
// of in the world. Being a local static, it exists from its first use.
std::vector<HitSeen>& HitLog() {
    static std::vector<HitSeen> hits;
    return hits;
}

}  // namespace

// Runs for each content that is made, so the registrations have to bear repetition. A recorder
// that ended up registered twice would log each hit twice and break the tests that count hits.
void RegisterSkillTestKinds() {
    RegisterContentFamilies();
    RegisterItemKinds();
    RegisterSkillKinds();
    Hooks().Register<Entity, Entity&, int32_t, int32_t, DamageType>(
        "Entity", "DealDamageAt_", "DealDamageAt_SkillTestRecorder",
        [](Entity& attacker, Entity& victim, int32_t amount, int32_t, DamageType) {
            // Stores ids and not pointers, so a record stays readable after the entities are
            // destroyed.
            HitLog().push_back({attacker.id(), victim.id(), amount});
        });
}

std::shared_ptr<Content> SkillTestContent(const std::map<std::string, std::string>& files) {
    // The definitions name their kind, so the kinds have to be registered before the content is
    // built.
    RegisterSkillTestKinds();
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : files) source->Add(path, text);
    return std::make_shared<Content>(source);
}

// The file name without its extension is the name used for lookups and for references between
// definitions, as when Bow asks for "Arrow". Many tests calculate with these numbers, for example
// Spark's 0.5 s, ArrowFlight's speed of 10 or Toughness's 50 health, so changing one means
// checking the expected values that use it.
const std::map<std::string, std::string>& SkillFixtureFiles() {
    static const std::map<std::string, std::string> files = {
        // Items
        {"items/Sword.json", R"({"kind": "WeaponItem", "category": "WeaponSword", "maxStack": 1})"},
        {"items/Bow.json",
         R"({"kind": "WeaponItem", "category": "WeaponBow", "maxStack": 1, "requiredAmmo": "Arrow"})"},
        {"items/Staff.json", R"({"kind": "WeaponItem", "category": "WeaponStaff", "maxStack": 1})"},
        {"items/Arrow.json", R"({"kind": "AmmoItem", "category": "Ammo", "maxStack": 50})"},
        {"items/Helmet.json", R"({"kind": "EquipmentItem", "category": "Head", "maxStack": 1})"},
        // Effect templates
        {"templates/Spark.json", R"({"kind": "OneTimeTargetSkillEffect", "particleLifetime": 0.5})"},
        {"templates/Aura.json", R"({"kind": "OneTimeTargetSkillEffect"})"},
        {"templates/Ring.json", R"({"kind": "OneTimeAreaSkillEffect", "particleLifetime": 1})"},
        {"templates/Glow.json", R"({"kind": "BuffSkillEffect"})"},
        {"templates/ArrowFlight.json", R"({"kind": "ProjectileSkillEffect", "speed": 10})"},
        // Damage
        {"skills/Strike.json",
         R"({"kind": "TargetDamageSkill", "damage": {"baseValue": 5, "bonusPerLevel": 2}, "castRange": 3,
             "maxLevel": 5, "effect": "Spark"})"},
        {"skills/PiercingStrike.json",
         R"({"kind": "TargetDamageSkill", "damage": {"baseValue": 5, "bonusPerLevel": 2}, "castRange": 20,
             "maxLevel": 5, "projectile": "ArrowFlight"})"},
        {"skills/Shoot.json",
         R"({"kind": "TargetProjectileSkill", "damage": 4, "castRange": 20, "requiredWeaponCategory": "WeaponBow",
             "projectile": "ArrowFlight"})"},
        {"skills/MagicShot.json",
         R"({"kind": "TargetProjectileSkill", "damage": 4, "castRange": 20, "projectile": "ArrowFlight",
             "unlimitedProjectile": true})"},
        {"skills/Misfire.json", R"({"kind": "TargetProjectileSkill", "damage": 4, "castRange": 20,
             "unlimitedProjectile": true})"},
        {"skills/Quake.json", R"({"kind": "AreaDamageSkill", "damage": 10, "castRange": 5, "effect": "Ring"})"},
        // Heals
        {"skills/Mend.json",
         R"({"kind": "TargetHealSkill", "healsHealth": 50, "healsMana": 5, "castRange": 10, "canHealOthers": true,
             "effect": "Spark", "castSound": "cast"})"},
        {"skills/Renew.json", R"({"kind": "AreaHealSkill", "healsHealth": 30, "castRange": 5, "effect": "Spark"})"},
        // Bonuses
        {"skills/Shield.json",
         R"({"kind": "TargetBuffSkill", "bonusDefense": 10, "buffTime": 10, "castRange": 10, "effect": "Glow"})"},
        {"skills/Rally.json", R"({"kind": "AreaBuffSkill", "bonusDamage": 5, "buffTime": 10, "castRange": 5})"},
        {"skills/Toughness.json", R"({"kind": "PassiveSkill", "bonusHealthMax": 50})"},
    };
    return files;
}

SkillWorld::SkillWorld(GameWorld::Roles roles) : harness(SkillTestContent(SkillFixtureFiles()), roles) {
    // Drops the hits of earlier worlds, so Hits starts empty for each test.
    HitLog().clear();
}

// Each pair is a base value and a bonus per level; with a bonus of 0 the level does not matter.
// The maximum is set before the current value that has to fit under it. Recovery is off so that
// health and mana do not drift while a test steps time.
void SkillWorld::Prepare(Entity& e) {
    e._healthMax = {1000, 0};
    e.SetHealth(1000);
    e._manaMax = {100, 0};
    e.SetMana(100);
    e._defense = {0, 0};
    e._damage = {20, 0};
    e.healthRecovery = false;
    e.manaRecovery = false;
}

Monster& SkillWorld::MakeMonster(Vector3 at) {
    auto monster = std::make_unique<Monster>();
    // Both are set before the monster enters the world, so it has no step in which it could wander
    // or pick a target.
    monster->aggroRadius = 0;
    monster->moveProbability = 0;
    // The world takes ownership. The cast is valid because the object handed back is the Monster
    // just passed in.
    auto& added = static_cast<Monster&>(harness.world.Spawn(std::move(monster), at));
    Prepare(added);
    return added;
}

void SkillWorld::Equip(Entity& entity, int32_t slot, const std::string& itemName, int32_t amount) {
    while (entity.equipment.Count() <= slot) entity.equipment.Add(ItemSlot{});
    // Replaces whatever the slot held. Slot 1 on an empty list first grows it to two slots. An
    // amount of 0 is allowed and gives a slot that names its item but has run out.
    entity.equipment.Set(slot, ItemSlot(Item(ItemNamed(itemName)), amount));
}

const std::vector<HitSeen>& SkillWorld::Hits() const { return HitLog(); }

const ScriptableSkill& SkillNamed(const std::string& name) {
    const auto* registry = ScriptableSkill::dict();
    const ScriptableSkill* skill = registry ? registry->FindByName(name) : nullptr;
    // An exception names the missing skill and ends the test, so callers can use the reference
    // unchecked. It refers into the current content and must not outlive it.
    if (!skill) throw std::runtime_error("fixture skill missing: " + name);
    return *skill;
}

const ScriptableItem& ItemNamed(const std::string& name) {
    const auto* registry = ScriptableItem::dict();
    const ScriptableItem* item = registry ? registry->FindByName(name) : nullptr;
    if (!item) throw std::runtime_error("fixture item missing: " + name);
    return *item;
}

}  // namespace dm::test
