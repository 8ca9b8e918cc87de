// The items and character classes that ship in data/: every class starts wearing what its slots take and
// its skills need, every piece of equipment fits some class, every slot has armour, the weapon lines
// grow, potions share their cooldowns by kind, and no tooltip shows a token that nothing fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "areas/narrative.h"
#include "items_fixture.h"
#include "support/temp_dir.h"
#include "world/character_template.h"
#include "world/item_lookup.h"
#include "world/items/equipment_item.h"
#include "world/items/equipment_lookups.h"
#include "world/items/potion_item.h"
#include "world/items/weapon_item.h"
#include "world/npc/npc_template.h"
#include "world/monster/monster.h"
#include "world/monster/monster_template.h"
#include "world/scriptable_recipe.h"
#include "world/quests/quest_kinds.h"
#include "world/skills/ammunition.h"
#include "world/skills/target_buff_skill.h"

namespace dm {
namespace {

using namespace test;

// Every call reads the data folder again and returns content of its own. The registrations come
// before FromFolder because the shipped files use those kinds. What ItemTestContent returns is
// dropped here, since only its registering matters.
std::shared_ptr<Content> Shipped() {
    ItemTestContent({});  // registers the kinds
    RegisterAreaKinds();  // the scene places the narrative
    RegisterNpcKinds();   // and the townsfolk
    RegisterRecipeKinds();
    RegisterQuestKinds();  // the quests reward items
    return Content::FromFolder(SourceDir() / "data");
}

// The folder is read once for the suite, and SetUp makes that content the current one again before
// each test, whatever another test made current in between.
class ShippedItemsTest : public ::testing::Test {
protected:
    // NewCharacterTest inherits this, so googletest calls it again for that suite and content_,
    // one static shared by both classes, is replaced with a fresh load.
    static void SetUpTestSuite() { content_ = Shipped(); }
    void SetUp() override { SetCurrentContent(content_); }

    // The pointers belong to the dictionary's templates, so they are good only as long as that
    // content lives. The cast leaves out templates of other kinds, such as monsters.
    static std::vector<const CharacterTemplate*> Classes() {
        std::vector<const CharacterTemplate*> found;
        for (const auto& t : ObjectTemplate::dict()->All())
            if (auto* c = dynamic_cast<const CharacterTemplate*>(t.get())) found.push_back(c);
        return found;
    }
    // The cast also finds kinds derived from T, so asking for a base kind returns its more special
    // items too.
    template <typename T>
    static std::vector<const T*> ItemsOf() {
        std::vector<const T*> found;
        for (const auto& item : ScriptableItem::dict()->All())
            if (auto* t = dynamic_cast<const T*>(item.get())) found.push_back(t);
        return found;
    }
    // A slot names the beginning of a category: one that asks for "Weapon" takes "WeaponSword" as
    // well as "WeaponBow". An empty requirement would be the beginning of every category, so it is
    // ruled out first and such a slot takes nothing.
    static bool Fits(const EquipmentItem& item, const EquipmentInfo& slot) {
        return !slot.requiredCategory.empty() && item.category.starts_with(slot.requiredCategory);
    }

    static inline std::shared_ptr<Content> content_;
};

TEST_F(ShippedItemsTest, LoadWithoutErrors) {
    // A fresh load is checked instead of content_, and each error becomes a failure of its own, so
    // one run lists them all.
    ContentErrors errors = Shipped()->CheckAll();
    for (const auto& e : errors) ADD_FAILURE() << e.Text();
    ASSERT_NE(ScriptableItem::dict(), nullptr);
    // A fourth class fails here first. The tests further down that name Warrior, Archer and Mage
    // need to learn of it too.
    EXPECT_EQ(Classes().size(), 3u);
}

TEST_F(ShippedItemsTest, EveryClassStartsWearingWhatItsSlotsTake) {
    for (const CharacterTemplate* c : Classes()) {
        SCOPED_TRACE(c->Name());
        // Counted so that a class whose slots have no default items at all fails below, where the
        // loop alone would pass without checking anything.
        int worn = 0;
        for (const EquipmentInfo& slot : c->equipmentInfo) {
            if (!slot.defaultItem) continue;
            ++worn;
            const auto* item = dynamic_cast<const EquipmentItem*>(slot.defaultItem->item.Get());
            // An ASSERT because the next lines read through the pointer. It ends the whole test,
            // so classes after this one go unchecked until it is mended.
            ASSERT_NE(item, nullptr) << slot.defaultItem->item.Name();
            EXPECT_TRUE(Fits(*item, slot)) << item->Name() << " in " << slot.requiredCategory;
            EXPECT_LE(item->minLevel, 1) << item->Name();
            EXPECT_LE(slot.defaultItem->amount, item->maxStack) << item->Name();
        }
        EXPECT_GE(worn, 1);
        // Character creation puts default item i into bag slot i, so a list longer than the bag
        // would lose its tail.
        EXPECT_LE(static_cast<int32_t>(c->defaultItems.size()), c->values.inventorySize);
        for (const auto& entry : c->defaultItems) EXPECT_LE(entry.amount, entry.item.Get()->maxStack);
    }
}

TEST_F(ShippedItemsTest, EveryClassWieldsWhatItsSkillsNeed) {
    for (const CharacterTemplate* c : Classes()) {
        SCOPED_TRACE(c->Name());
        // The first default item that is a weapon counts; the !weapon test below keeps a later
        // slot from replacing it.
        const WeaponItem* weapon = nullptr;
        for (const EquipmentInfo& slot : c->equipmentInfo)
            if (slot.defaultItem && !weapon) weapon = dynamic_cast<const WeaponItem*>(slot.defaultItem->item.Get());
        ASSERT_NE(weapon, nullptr);
        // A skill without a required category passes with any weapon, because every string starts
        // with the empty one.
        for (const auto& skill : c->values.entity.skillTemplates)
            EXPECT_TRUE(weapon->category.starts_with(skill.Get()->requiredWeaponCategory)) << skill.Name();
        if (!weapon->requiredAmmo.IsSet()) continue;
        // The ammunition has a slot of its own and the class starts with it there.
        bool carried = false;
        // Each && stops at the first false part, so a slot without a default item is never read
        // through. Name and fit must hold for the same slot: arrows lying in a slot that does not
        // take them do not count.
        for (const EquipmentInfo& slot : c->equipmentInfo)
            carried |= slot.defaultItem && slot.defaultItem->item.Name() == weapon->requiredAmmo.Name() &&
                       Fits(*weapon->requiredAmmo.Get(), slot);
        EXPECT_TRUE(carried) << weapon->requiredAmmo.Name();
    }
}

TEST_F(ShippedItemsTest, EveryPieceOfEquipmentFitsSomeClass) {
    // An item passes as soon as one slot of one class takes it. The usual cause of a failure is a
    // category that begins with no slot's requirement, which is why the message prints it.
    for (const EquipmentItem* item : ItemsOf<EquipmentItem>()) {
        bool fits = false;
        for (const CharacterTemplate* c : Classes())
            for (const EquipmentInfo& slot : c->equipmentInfo) fits |= Fits(*item, slot);
        EXPECT_TRUE(fits) << item->Name() << " (" << item->category << ")";
    }
}

TEST_F(ShippedItemsTest, EverySlotHasSomethingToWear) {
    for (const CharacterTemplate* c : Classes()) {
        for (const EquipmentInfo& slot : c->equipmentInfo) {
            // The same question from the slot's side. A slot whose requiredCategory is empty fails
            // here, since Fits refuses it for every item.
            bool any = false;
            for (const EquipmentItem* item : ItemsOf<EquipmentItem>()) any |= Fits(*item, slot);
            EXPECT_TRUE(any) << c->Name() << ": " << slot.requiredCategory;
        }
    }
}

TEST_F(ShippedItemsTest, EachWeaponLineGrowsWithTheLevel) {
    // Categories are compared whole here, not by their beginning as in Fits, so a weapon of a
    // longer category name does not join the line.
    for (const char* category : {"WeaponSword", "WeaponBow", "WeaponStaff"}) {
        SCOPED_TRACE(category);
        std::vector<const WeaponItem*> line;
        for (const WeaponItem* w : ItemsOf<WeaponItem>())
            if (w->category == category) line.push_back(w);
        ASSERT_GE(line.size(), 3u);
        // The dictionary's order says nothing about levels, so the line is sorted first. Two
        // weapons of the same level end up as neighbours and fail the strict comparison below.
        std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->minLevel < b->minLevel; });
        // Comparing neighbours is enough: if each step rises in level, damage and price, the whole
        // line does.
        for (size_t i = 1; i < line.size(); ++i) {
            EXPECT_LT(line[i - 1]->minLevel, line[i]->minLevel);
            EXPECT_LT(line[i - 1]->damageBonus, line[i]->damageBonus);
            EXPECT_LT(line[i - 1]->buyPrice, line[i]->buyPrice);
        }
    }
}

TEST_F(ShippedItemsTest, PotionsShareACooldownByWhatTheyRestore) {
    // The sets hold the names of the distinct cooldown buffs, so a size of one means that all
    // potions of that kind share a single buff. A potion that restores both health and mana puts
    // its buff into both sets, and then the three expectations at the end cannot all hold.
    std::set<std::string> healthCooldowns, manaCooldowns;
    for (const PotionItem* potion : ItemsOf<PotionItem>()) {
        SCOPED_TRACE(potion->Name());
        const auto* buff = dynamic_cast<const TargetBuffSkill*>(potion->cooldownBuff.Get());
        ASSERT_NE(buff, nullptr);
        EXPECT_TRUE(buff->canBuffSelf);  // the cooldown goes on the drinker
        // A buff that lasts no time would hold nobody back from drinking again.
        EXPECT_GT(buff->buffTime.Get(1), 0.0f);
        if (potion->usageHealth > 0) healthCooldowns.insert(buff->Name());
        if (potion->usageMana > 0) manaCooldowns.insert(buff->Name());
    }
    EXPECT_EQ(healthCooldowns.size(), 1u);
    EXPECT_EQ(manaCooldowns.size(), 1u);
    EXPECT_NE(healthCooldowns, manaCooldowns);
}

TEST_F(ShippedItemsTest, EveryRecipeIsMadeOfDropsAndEveryClassCanCraftAWeapon) {
    // Only drops with a chance above zero count, so an ingredient listed at probability zero is
    // still reported as unobtainable.
    std::set<std::string> dropped;
    for (const auto& t : ObjectTemplate::dict()->All())
        if (const auto* monster = dynamic_cast<const MonsterTemplate*>(t.get()))
            for (const ItemDropChance& drop : monster->values.dropChances)
                if (drop.probability > 0) dropped.insert(drop.item.Name());
    const auto* recipes = ScriptableRecipe::dict();
    ASSERT_NE(recipes, nullptr);
    EXPECT_GE(recipes->Size(), 8u);
    std::set<std::string> weaponCategories;
    for (const auto& recipe : recipes->All()) {
        SCOPED_TRACE(recipe->Name());
        ASSERT_NE(recipe->result.Get(), nullptr);
        // The ingredients are laid out as a crafter would, one slot for each, and then handed to
        // the recipe search.
        std::vector<ItemSlot> slots;
        for (const ScriptableItemAndAmount& entry : recipe->ingredients) {
            // Rows without an item or with no positive amount ask for nothing, so they add no
            // slot.
            if (!entry.item.IsSet() || entry.amount <= 0) continue;
            EXPECT_TRUE(dropped.count(entry.item.Name())) << entry.item.Name() << " is dropped by no monster";
            // Each ingredient lies in a single slot, so its amount has to fit into one stack.
            EXPECT_LE(entry.amount, entry.item.Get()->maxStack);
            slots.push_back(ItemSlot(Item(*entry.item.Get()), entry.amount));
        }
        // Its own ingredients make it, and no recipe loaded before it takes them.
        EXPECT_EQ(ScriptableRecipe::Find(slots), recipe.get());
        if (const auto* weapon = dynamic_cast<const WeaponItem*>(recipe->result.Get()))
            weaponCategories.insert(weapon->category);
    }
    // A weapon of the kind each class starts with: the kind its skills are made for.
    for (const CharacterTemplate* c : Classes()) {
        // Stays empty if the class starts without a weapon, and the lookup below then fails as
        // long as no weapon recipe has an empty category.
        std::string category;
        for (const EquipmentInfo& slot : c->equipmentInfo)
            if (slot.defaultItem)
                if (const auto* weapon = dynamic_cast<const WeaponItem*>(slot.defaultItem->item.Get()))
                    category = weapon->category;
        EXPECT_TRUE(weaponCategories.count(category)) << c->Name() << " can craft no " << category;
    }
}

TEST_F(ShippedItemsTest, TooltipsLeaveNoTokenUnfilled) {
    for (const auto& item : ScriptableItem::dict()->All()) {
        // One unit of each item is enough, as the text is filled from the slot. A token that
        // nothing replaced would still show its opening brace.
        std::string tip = ItemSlot(Item(*item), 1).ToolTip();
        EXPECT_FALSE(tip.empty()) << item->Name();
        EXPECT_EQ(tip.find('{'), std::string::npos) << item->Name() << ": " << tip;
    }
}

// A plain test without the fixture: the example is checked in small content of its own, so it must
// hold up without the shipped data.
TEST(ContentGuide, TheItemExampleReadsClean) {
    std::ifstream in(SourceDir() / "docs" / "content.md");
    ASSERT_TRUE(in) << "docs/content.md not found";
    std::stringstream text;
    text << in.rdbuf();
    const std::string guide = text.str(), open = "```json\n";
    std::string example;
    // Steps from one json block to the next and stops at the first that holds a weapon. The search
    // goes on from the start of the block just read, past its opening fence, so it cannot find the
    // same fence twice.
    for (size_t at = guide.find(open); at != std::string::npos && example.empty(); at = guide.find(open, at)) {
        at += open.size();
        // If the closing fence is absent, find gives npos and substr cuts the huge length down to
        // the rest of the text.
        std::string block = guide.substr(at, guide.find("```", at) - at);
        if (block.find("\"kind\": \"WeaponItem\"") != std::string::npos) example = block;
    }
    ASSERT_FALSE(example.empty()) << "the guide has no item example";
    // The Arrow is loaded beside the example so that the example may refer to an item of that
    // name.
    auto content = ItemTestContent({{"items/Example.json", example}, {"items/Arrow.json", R"({"kind": "AmmoItem"})"}});
    ContentErrors errors = content->CheckAll();
    for (const auto& e : errors) ADD_FAILURE() << e.Text();
}

// ---- a new character of each class, as character creation makes it ----

class NewCharacterTest : public ShippedItemsTest {
protected:
    // googletest runs SetUpTestSuite before it constructs a fixture, so content_ is already loaded
    // when the harness takes it.
    NewCharacterTest() : h(content_) {}

    // Builds the character by hand from its template. A class name that belongs to another kind of
    // template makes the reference cast throw, which fails the test.
    Player& Create(const std::string& className) {
        const auto& c = dynamic_cast<const CharacterTemplate&>(*ObjectTemplate::dict()->FindByName(className));
        auto* p = dynamic_cast<Player*>(h.world.Instantiate(c, {}));
        // Each bag slot gets an entry, the default items first and empty slots after them, so that
        // later indices up to inventorySize are valid.
        for (int32_t i = 0; i < p->inventorySize; ++i)
            p->inventory.Add(i < static_cast<int32_t>(c.defaultItems.size())
                                 ? ItemSlot(Item(*c.defaultItems[i].item.Get()), c.defaultItems[i].amount)
                                 : ItemSlot{});
        // One entry for each equipmentInfo, empty or not, keeps equipment index e in step with
        // slot e.
        for (const EquipmentInfo& slot : p->equipmentInfo)
            p->equipment.Add(slot.defaultItem ? ItemSlot(Item(*slot.defaultItem->item.Get()), slot.defaultItem->amount)
                                              : ItemSlot{});
        // Comes last and leaves room for a health potion to work.
        p->SetHealth(1);
        return *p;
    }

    ServerHarness h;
};

TEST_F(NewCharacterTest, TheArcherHasABowAndArrows) {
    Player& archer = Create("Archer");
    EXPECT_EQ(GetEquippedWeaponCategory(archer), "WeaponBow");
    EXPECT_TRUE(HasAmmunition(archer));
}

TEST_F(NewCharacterTest, EveryClassDrinksItsFirstPotion) {
    for (const char* className : {"Warrior", "Archer", "Mage"}) {
        SCOPED_TRACE(className);
        Player& p = Create(className);
        p.SetMana(0);
        // Relies on each class listing a potion as its first default item, which Create put into
        // slot 0.
        const int32_t units = p.inventory[0].amount;
        const int32_t health = p.health(), mana = p.mana();
        p.CmdUseInventoryItem(0);
        EXPECT_EQ(p.inventory[0].amount, units - 1);
        // Either one may rise, because the first potion of a class may restore health or mana.
        EXPECT_TRUE(p.health() > health || p.mana() > mana);
        p.CmdUseInventoryItem(0);  // the cooldown runs
        EXPECT_EQ(p.inventory[0].amount, units - 1);
    }
}

TEST_F(NewCharacterTest, AFreshCharactersGearCanBeTakenOffAndPutBack) {
    for (const char* className : {"Warrior", "Archer", "Mage"}) {
        SCOPED_TRACE(className);
        Player& p = Create(className);
        // A copy taken before anything moves, to compare with at the end.
        const auto worn = p.equipment.Items();
        const int32_t free = p.InventorySlotsFree();
        for (int32_t e = 0; e < p.equipment.Count(); ++e) {
            // Gear goes to the far end of the bag, since the default items fill it from the front:
            // equipment 0 goes to the last slot, equipment 1 to the one before it.
            int32_t slot = p.inventory.Count() - 1 - e;
            p.CmdSwapInventoryEquip(slot, e);
        }
        const auto wornCount = std::count_if(worn.begin(), worn.end(), [](const ItemSlot& s) { return s.amount > 0; });
        // Only slots that held something use up room; swapping an empty equipment slot with an
        // empty bag slot changes nothing.
        EXPECT_EQ(p.InventorySlotsFree(), free - wornCount);
        EXPECT_EQ(std::count_if(p.equipment.begin(), p.equipment.end(), IsEmptySlot), p.equipment.Count());
        // Using an item from the bag puts it on. The comparison covers positions as well, so each
        // piece must return to the slot it came from.
        for (int32_t e = 0; e < p.equipment.Count(); ++e) p.CmdUseInventoryItem(p.inventory.Count() - 1 - e);
        EXPECT_EQ(p.equipment.Items(), worn);
    }
}

}  // namespace
}  // namespace dm
