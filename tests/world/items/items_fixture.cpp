/*
 * Builds the world that item tests run in: JSON records held in memory become content, a server
 * harness loads that content over a flat square of ground, and a recorder collects the remote
 * calls. A test body then spawns players, corpses or creatures, fills their slots and runs
 * commands. Hush() wipes the pending changes and recorded calls that the setup left behind, and
 * Silent() later reports whether anything new has appeared. The list of heard chimes is shared by
 * the whole process, so both constructors empty it.
 */
#include "items_fixture.h"

#include <stdexcept>

#include "content/content_families.h"
#include "engine/nav/nav_geometry.h"
#include "world/character_template.h"
#include "world/items/item_kinds.h"
#include "world/pet/pet_templates.h"
#include "world/items/usable_item.h"
#include "world/monster/monster_template.h"
#include "world/skills/skill_kinds.h"

namespace dm::test {

namespace {

// A usable item whose OnUsed leaves a trace ("TestChime").
class TestChime : public UsableItem {
public:
    void OnUsed(Player& player) const override { ChimesHeard().push_back(player.name()); }
};

// One square of 120 by 120 at height 0, centred on the origin. Positions handed to the spawn
// helpers should stay within -60 to 60 on x and z to be on the ground.
nav::NavGeometry FlatGround() {
    nav::NavGeometry g;
    g.surfaces.push_back({"Meadow", {{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}}});
    return g;
}

}  // namespace

// The list is created on the first call and outlives each single test, so names stay in it until
// someone clears it. Callers get the list itself, not a copy.
std::vector<std::string>& ChimesHeard() {
    static std::vector<std::string> heard;
    return heard;
}

// Keys are content paths. The records hold no name of their own; an item is looked up by its file
// name, so "items/Herb.json" is found as "Herb". The map is built once and shared, which is why
// extra files are merged into a copy.
const std::map<std::string, std::string>& ItemFixtureFiles() {
    static const std::map<std::string, std::string> files = {
        {"items/Pebble.json", R"({"kind": "ScriptableItem", "maxStack": 10, "destroyable": true})"},
        {"items/Herb.json", R"({"kind": "ScriptableItem", "maxStack": 20, "destroyable": true})"},
        {"items/Relic.json", R"({"kind": "ScriptableItem", "maxStack": 1})"},
        {"items/Sword.json",
         R"({"kind": "WeaponItem", "category": "WeaponSword", "maxStack": 1, "destroyable": true})"},
        {"items/HeavySword.json",
         R"({"kind": "WeaponItem", "category": "WeaponSword", "maxStack": 1, "minLevel": 11})"},
        {"items/Bow.json",
         R"({"kind": "WeaponItem", "category": "WeaponBow", "maxStack": 1, "requiredAmmo": "Arrow"})"},
        {"items/Arrow.json", R"({"kind": "AmmoItem", "category": "Ammo", "maxStack": 50, "destroyable": true})"},
        {"items/Helmet.json", R"({"kind": "EquipmentItem", "category": "Head", "maxStack": 1})"},
        {"items/Ring.json", R"({"kind": "EquipmentItem", "category": "RingSilver", "maxStack": 1})"},
        {"items/Blessing.json",
         R"({"kind": "EquipmentItem", "category": "Head", "maxStack": 1, "cooldownBuff": "PotionCooldown"})"},
        {"items/HealthPotion.json",
         R"({"kind": "PotionItem", "maxStack": 20, "usageHealth": 40, "cooldownBuff": "PotionCooldown"})"},
        {"items/GreatHealthPotion.json",
         R"({"kind": "PotionItem", "maxStack": 20, "usageHealth": 200, "cooldownBuff": "PotionCooldown"})"},
        {"items/ManaPotion.json",
         R"({"kind": "PotionItem", "maxStack": 20, "usageMana": 30, "cooldownBuff": "ManaCooldown"})"},
        {"items/Elixir.json", R"({"kind": "PotionItem", "maxStack": 20, "usageHealth": 40, "usageMana": 30,
                                  "usageExperience": 100, "cooldownBuff": "PotionCooldown"})"},
        {"items/Tonic.json", R"({"kind": "PotionItem", "maxStack": 20, "usageHealth": -5000, "usageMana": -20,
                                 "usageExperience": -50, "usagePetHealth": 25})"},
        {"items/WolfCall.json",
         R"({"kind": "MonsterScrollItem", "maxStack": 5, "lifetime": 30, "spawns": [
               {"monster": "Wolf", "amount": 3, "distanceMultiplier": 5},
               {"monster": "Bear", "amount": 1, "distanceMultiplier": 0},
               {"amount": 2, "distanceMultiplier": 1}]})"},
        {"items/WolfHorde.json",
         R"({"kind": "MonsterScrollItem", "maxStack": 5, "spawns": [
               {"monster": "Wolf", "amount": 40, "distanceMultiplier": 5}]})"},
        {"items/Whistle.json", R"({"kind": "PetItem", "maxStack": 1, "summonTemplate": "Cub"})"},
        {"items/Saddle.json", R"({"kind": "MountItem", "maxStack": 1, "summonTemplate": "Horse"})"},
        {"items/Bridle.json", R"({"kind": "MountItem", "maxStack": 1, "summonTemplate": "Horse"})"},
        {"items/Charm.json",
         R"({"kind": "PetItem", "maxStack": 2, "summonTemplate": "Cub", "removeItemIfDied": true})"},
        {"items/Chime.json", R"({"kind": "TestChime", "maxStack": 5})"},
        {"skills/PotionCooldown.json", R"({"kind": "TargetBuffSkill", "buffTime": 10, "bonusHealthMax": 20})"},
        {"skills/ManaCooldown.json", R"({"kind": "TargetBuffSkill", "buffTime": 5})"},
        {"templates/Wolf.json", R"({"kind": "Monster", "aggroRadius": 0, "moveProbability": 0})"},
        {"templates/Bear.json", R"({"kind": "Monster", "aggroRadius": 0, "moveProbability": 0})"},
        {"templates/Cub.json",
         R"({"kind": "Pet", "healthMax": 100, "maxLevel": 10, "experienceMax": {"multiplier": 100, "baseValue": 1}})"},
        {"templates/Horse.json", R"({"kind": "Mount", "healthMax": 200, "seat": [0, 1.5, 0.5]})"},
    };
    return files;
}

std::shared_ptr<Content> ItemTestContent(const std::map<std::string, std::string>& files) {
    // Each fixture comes through here again, so registering the same kinds repeatedly within one
    // process has to be harmless.
    RegisterContentFamilies();
    RegisterItemKinds();
    RegisterSkillKinds();
    RegisterMonsterKinds();
    RegisterPetKinds();
    RegisterPlayerKinds();
    // Ties the "kind" text in items/Chime.json to the class above. The two spellings must match.
    Kinds().Add<ScriptableItem, TestChime>("TestChime");
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : files) source->Add(path, text);
    return std::make_shared<Content>(source);
}

// Turns a missing registry and an unknown name into the same exception, so a misspelled item stops
// the test with the name in the message instead of leading to a null dereference.
const ScriptableItem& ItemNamed(const std::string& name) {
    const auto* registry = ScriptableItem::dict();
    const ScriptableItem* item = registry ? registry->FindByName(name) : nullptr;
    if (!item) throw std::runtime_error("fixture item missing: " + name);
    return *item;
}

// The amount is passed on without comparing it with the item's maxStack, so the caller picks one
// that fits, such as 20 at most for Herb.
ItemSlot SlotOf(const std::string& name, int32_t amount) { return ItemSlot(Item(ItemNamed(name)), amount); }

// Order matters because slots are addressed by index: 0 is the weapon, 1 and 2 the rings, 3 the
// ammunition, 4 the one for show. The Ring item's category is "RingSilver" while the slots say
// "Ring", so the two texts are not equal.
std::vector<EquipmentInfo> RingSlots() {
    return {{"Weapon", "", std::nullopt},
            {"Ring", "", std::nullopt},
            {"Ring", "", std::nullopt},
            {"Ammo", "", std::nullopt},
            {"", "", std::nullopt}};
}

ItemsTest::ItemsTest(GameWorld::Roles roles) : h(ItemTestContent(ItemFixtureFiles()), roles) {
    // A constructor can't use the ASSERT macros, since they return from the function. A failure
    // here is recorded and construction carries on.
    EXPECT_TRUE(h.LoadNavigation(FlatGround()));
    h.world.SetRemoteCalls(&calls);
    ChimesHeard().clear();
}

namespace {
// Takes the base map by value so the shared fixture map stays untouched. On an equal path the
// extra text wins: an extra "items/Herb.json" replaces the standard Herb.
std::map<std::string, std::string> WithFiles(std::map<std::string, std::string> files,
                                             const std::map<std::string, std::string>& extra) {
    for (const auto& [path, text] : extra) files[path] = text;
    return files;
}
}  // namespace

ItemsTest::ItemsTest(const std::map<std::string, std::string>& extraFiles, GameWorld::Roles roles)
    : h(ItemTestContent(WithFiles(ItemFixtureFiles(), extraFiles)), roles) {
    EXPECT_TRUE(h.LoadNavigation(FlatGround()));
    h.world.SetRemoteCalls(&calls);
    ChimesHeard().clear();
}

// `calls` is declared after `h` and is therefore destroyed first. Detaching it here keeps the
// world from holding a pointer to a dead recorder while it shuts down.
ItemsTest::~ItemsTest() { h.world.SetRemoteCalls(nullptr); }

// Level 10 is one short of the 11 that HeavySword asks for. The world takes ownership on Spawn, so
// the returned reference is good only while the player stays in that world.
Player& ItemsTest::SpawnPlayer(Vector3 at, int32_t bagSize, const std::function<void(Player&)>& configure) {
    auto p = std::make_unique<Player>();
    p->SetName("Ada");
    p->level.Assign(10);
    p->maxLevel = 50;
    p->_healthMax = {1000, 0};
    p->_health.Assign(1000);
    p->_manaMax = {100, 0};
    p->_mana.Assign(100);
    p->healthRecovery = false;
    p->manaRecovery = false;
    // Has to run before the slots are added, because the equipment loop reads the size of
    // equipmentInfo: with RingSlots() assigned here, the player gets five equipment slots.
    if (configure) configure(*p);
    for (int32_t i = 0; i < bagSize; ++i) p->inventory.Add(ItemSlot{});
    for (size_t i = 0; i < p->equipmentInfo.size(); ++i) p->equipment.Add(ItemSlot{});
    auto& added = static_cast<Player&>(h.world.Spawn(std::move(p), at));
    h.Step();
    return added;
}

// The monster joins alive, runs one frame, and only then loses its health, so it dies through the
// normal frame update. Loot is added in the order given, so the first entry is loot index 0.
Monster& ItemsTest::SpawnCorpse(Vector3 at, int64_t gold, const std::vector<ItemSlot>& loot) {
    auto m = std::make_unique<Monster>();
    m->SetName("Wolf");
    m->aggroRadius = 0;
    m->moveProbability = 0;
    m->respawn = false;
    // Pins the gold rolled at death to zero, leaving SetGold() below as the only source.
    m->lootGoldMin = m->lootGoldMax = 0;
    auto& added = static_cast<Monster&>(h.world.Spawn(std::move(m), at));
    h.Step();
    // Dies in the next frame and rolls its (empty) loot; what it leaves is set afterwards.
    added.SetHealth(0);
    h.Step();
    added.SetGold(gold);
    for (const ItemSlot& slot : loot) added.inventory.Add(slot);
    return added;
}

// Half health leaves room to see both healing and damage, and without recovery the 50 doesn't
// drift as frames pass.
TestCreature& ItemsTest::SpawnCreature(Vector3 at) {
    TestCreature& c = h.Spawn<TestCreature>(at);
    c._healthMax = {100, 0};
    c.SetHealth(50);
    c.healthRecovery = false;
    return c;
}

// Overwrites slots that must already exist, so the list may not be longer than the bag. Slots past
// its end keep their content, and the amount beside an empty name is ignored.
void ItemsTest::Fill(Player& p, const std::vector<std::pair<std::string, int32_t>>& slots) {
    for (size_t i = 0; i < slots.size(); ++i)
        p.inventory.Set(static_cast<int32_t>(i),
                        slots[i].first.empty() ? ItemSlot{} : SlotOf(slots[i].first, slots[i].second));
}

// Negative amounts are reported as 0 too, so a slot counts as empty here by the same rule as in
// Names().
std::vector<int32_t> ItemsTest::Amounts(const Player& p) {
    std::vector<int32_t> amounts;
    for (const ItemSlot& slot : p.inventory) amounts.push_back(std::max(slot.amount, 0));
    return amounts;
}

// Takes any slot list, so it serves equipment as well as the bag. The amount is checked first, and
// an empty slot's item is never asked for its name.
std::vector<std::string> ItemsTest::Names(const SyncList<ItemSlot>& slots) {
    std::vector<std::string> names;
    for (const ItemSlot& slot : slots) names.push_back(slot.amount > 0 ? slot.item.name() : "");
    return names;
}

// Call it after the arranging and right before the command under test. The recorder belongs to the
// whole world, so calls meant for other players are forgotten as well.
void ItemsTest::Hush(Player& p) {
    p.inventory.ClearChanges();
    p.equipment.ClearChanges();
    p.buffs.ClearChanges();
    p.storage.ClearChanges();
    p.dailyRewards.ClearChanges();
    p.sync.ClearDirty();
    calls.seen.clear();
}

::testing::AssertionResult ItemsTest::Silent(const Player& p) const {
    // These checks mirror the list in Hush(); anything added to one belongs in the other, or
    // leftovers from the setup would look like new changes. The first hit returns, so the message
    // names one change even if several happened.
    if (p.inventory.HasPendingChanges()) return ::testing::AssertionFailure() << "the inventory changed";
    if (p.equipment.HasPendingChanges()) return ::testing::AssertionFailure() << "the equipment changed";
    if (p.buffs.HasPendingChanges()) return ::testing::AssertionFailure() << "the buffs changed";
    if (p.storage.HasPendingChanges()) return ::testing::AssertionFailure() << "the storage changed";
    if (p.dailyRewards.HasPendingChanges()) return ::testing::AssertionFailure() << "the daily rewards changed";
    if (p.sync.DirtyMask() != 0) return ::testing::AssertionFailure() << "fields changed: mask " << p.sync.DirtyMask();
    if (!calls.seen.empty()) return ::testing::AssertionFailure() << "sent " << calls.seen.size() << " call(s)";
    return ::testing::AssertionSuccess();
}

}  // namespace dm::test
