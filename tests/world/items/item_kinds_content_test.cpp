// Reading the item kinds and the character template's equipment slots: every field under its name,
// the tooltip tokens each kind fills, and the authoring mistakes that are content errors.
#include <gtest/gtest.h>

#include "items_fixture.h"
#include "world/character_template.h"
#include "world/items/monster_scroll_item.h"
#include "world/items/potion_item.h"
#include "world/items/summonable_item.h"
#include "world/items/upgrade_item.h"

namespace dm {
namespace {

using namespace test;

// The fixture's skills and monsters, plus `files`.
std::shared_ptr<Content> With(const std::map<std::string, std::string>& files) {
    // These files are the targets that the tests' own definitions refer to: a buff skill for
    // cooldowns, a monster and a prop to tell right from wrong creatures, and items with known
    // categories and stack limits. Changing a limit here changes the numbers expected in the error
    // messages below.
    std::map<std::string, std::string> all = {
        {"skills/PotionCooldown.json", R"({"kind": "TargetBuffSkill"})"},
        {"templates/Wolf.json", R"({"kind": "Monster"})"},
        {"templates/Rock.json", R"({"kind": "Prop"})"},
        {"items/Pebble.json", R"({"kind": "ScriptableItem", "maxStack": 10})"},
        {"items/Sword.json", R"({"kind": "WeaponItem", "category": "WeaponSword", "maxStack": 1})"},
        {"items/Arrows.json", R"({"kind": "AmmoItem", "category": "Ammo", "maxStack": 50})"},
        {"items/Draught.json", R"({"kind": "PotionItem", "maxStack": 5})"},
    };
    // Inserting keeps an entry that already exists, so a file with the path of one above would be
    // ignored without notice. The tests therefore add files under new names.
    all.insert(files.begin(), files.end());
    return ItemTestContent(all);
}

// Gives the fields values that differ from each other, so that a value read into the wrong field
// shows up.
TEST(ItemKindReading, EveryFieldIsReadUnderItsName) {
    auto content = With({
        {"items/Potion.json", R"({"kind": "PotionItem", "minLevel": 3, "cooldownBuff": "PotionCooldown",
            "usageHealth": 10, "usageMana": -4, "usageExperience": 7, "usagePetHealth": 2})"},
        {"items/Whistle.json", R"({"kind": "PetItem", "summonTemplate": "Wolf", "revivePrice": 250})"},
        {"items/Saddle.json", R"({"kind": "MountItem", "summonTemplate": "Wolf"})"},
        {"items/Scroll.json", R"({"kind": "MonsterScrollItem", "spawns": [
            {"monster": "Wolf", "amount": 4, "distanceMultiplier": 2.5}, {}]})"},
        {"items/Ruby.json", R"({"kind": "TovUpgradeItem", "GemType": 2, "GemChanceIncrease": 0.15})"},
        {"items/Bell.json", R"({"kind": "UsableItem", "minLevel": 2})"},
    });
    // Stops here if the content has errors, since the lookups below need the definitions to have
    // loaded.
    ASSERT_TRUE(content->CheckAll().empty());
    // Items are looked up by name in the current content, so this has to come before the first
    // lookup.
    SetCurrentContent(content);

    // Casting to a reference throws if the item was built as another kind, so the cast itself also
    // checks that the kind in the file chose the right class.
    const auto& potion = dynamic_cast<const PotionItem&>(ItemNamed("Potion"));
    EXPECT_EQ(potion.minLevel, 3);
    // The file gives only a name. A result that is not null shows that the name led to the skill
    // in the base files.
    EXPECT_NE(potion.cooldownBuff.Get(), nullptr);
    EXPECT_EQ(potion.usageHealth, 10);
    // A negative usage is a legal value and must keep its sign, because such an item takes mana
    // instead of giving it.
    EXPECT_EQ(potion.usageMana, -4);
    EXPECT_EQ(potion.usageExperience, 7);
    EXPECT_EQ(potion.usagePetHealth, 2);

    const auto& whistle = dynamic_cast<const PetItem&>(ItemNamed("Whistle"));
    EXPECT_EQ(whistle.summonTemplate.Name(), "Wolf");
    EXPECT_EQ(whistle.revivePrice, 250);
    // The Saddle's file names no price, so 10 is the default. The Whistle's 250 above shows that a
    // written price replaces it.
    EXPECT_EQ(dynamic_cast<const MountItem&>(ItemNamed("Saddle")).revivePrice, 10);

    const auto& scroll = dynamic_cast<const MonsterScrollItem&>(ItemNamed("Scroll"));
    // The empty entry counts too: a spawn without a monster is kept in the list rather than
    // dropped or reported. The size is asserted because the next lines index into the list.
    ASSERT_EQ(scroll.spawns.size(), 2u);
    EXPECT_NE(scroll.spawns[0].monster.Get(), nullptr);
    EXPECT_EQ(scroll.spawns[0].amount, 4);
    EXPECT_FLOAT_EQ(scroll.spawns[0].distanceMultiplier, 2.5f);
    // An entry with no monster named differs from one whose name leads nowhere: it is simply not
    // set, and the content check above accepted it.
    EXPECT_FALSE(scroll.spawns[1].monster.IsSet());

    const auto& ruby = dynamic_cast<const TovUpgradeItem&>(ItemNamed("Ruby"));
    EXPECT_EQ(ruby.GemType, 2);
    EXPECT_FLOAT_EQ(ruby.GemChanceIncrease, 0.15f);

    // The minimum level belongs to usable items in general, so it is read for a plain one as well
    // as for the potion.
    EXPECT_EQ(dynamic_cast<const UsableItem&>(ItemNamed("Bell")).minLevel, 2);
}

// One row of the tooltip table: the complete item file and the exact text the tooltip must give.
struct TooltipCase {
    const char* name;
    const char* definition;
    const char* expected;
};

class ItemTooltipTest : public ::testing::TestWithParam<TooltipCase> {};

TEST_P(ItemTooltipTest, FillsItsKindsTokens) {
    // The item is always stored as Thing, which is what the name token turns into, whatever its
    // kind.
    SetCurrentContent(With({{"items/Thing.json", GetParam().definition}}));
    EXPECT_EQ(ItemNamed("Thing").ToolTip(), GetParam().expected);
}

// A kind fills only the tokens it knows, and the others stay in the text as written. The scroll
// knows the level but no usage, so its health token remains, and the gem, which is not a usable
// item, leaves even the level. Zero and negative usages are printed as plain numbers, as in
// 50/0/-3/9.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemTooltipTest,
    ::testing::Values(
        TooltipCase{"PotionUsage",
                    R"({"kind": "PotionItem", "usageHealth": 50, "usageMana": 0, "usageExperience": -3,
                        "usagePetHealth": 9, "minLevel": 2,
                        "toolTip": "{NAME} (level {MINLEVEL}): {USAGEHEALTH}/{USAGEMANA}/{USAGEEXPERIENCE}/{USAGEPETHEALTH}"})",
                    "Thing (level 2): 50/0/-3/9"},
        TooltipCase{"ScrollsFillTheUsableTokens",
                    R"({"kind": "MonsterScrollItem", "minLevel": 5, "toolTip": "from {MINLEVEL}, {USAGEHEALTH}"})",
                    "from 5, {USAGEHEALTH}"},
        TooltipCase{"GemsAreNoUsableItems", R"({"kind": "TovUpgradeItem", "toolTip": "{NAME} {MINLEVEL}"})",
                    "Thing {MINLEVEL}"}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of an error table, used for items here and for character templates further down. The
// last field is a part of the message, not the whole of it.
struct ErrorCase {
    const char* name;
    const char* definition;
    const char* problem;
};

class ItemKindErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Each row puts one mistake into a file of its own beside the base files.
TEST_P(ItemKindErrorTest, IsAContentError) {
    auto content = With({{"items/Odd.json", GetParam().definition}});
    ContentErrors errors = content->CheckAll();
    // Exactly one error means that the base files report none and that a single mistake is not
    // reported twice. It is asserted because the next lines read the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "items/Odd.json");
    // Searching for a part leaves the rest of the wording free to change. The full text is printed
    // on failure to show what was reported instead.
    EXPECT_NE(errors[0].Text().find(GetParam().problem), std::string::npos) << errors[0].Text();
}

// Several rows name something that exists but is of the wrong sort: Rock is a template but no
// monster, and Pebble is an item where a skill is needed. The number rows sit just past a limit,
// such as 101 where 100 is the most, or a lifetime of 0 where it must be above 0. Near misses like
// Wolff must bring a suggestion.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemKindErrorTest,
    ::testing::Values(
        ErrorCase{"NegativeSpawnAmount",
                  R"({"kind": "MonsterScrollItem", "spawns": [{"monster": "Wolf", "amount": -1}]})",
                  "spawns[0].amount"},
        ErrorCase{"TooManyMonsters", R"({"kind": "MonsterScrollItem", "spawns": [{"monster": "Wolf", "amount": 101}]})",
                  "between 0 and 100"},
        ErrorCase{"NegativeRadius",
                  R"({"kind": "MonsterScrollItem", "spawns": [{"monster": "Wolf", "distanceMultiplier": -1}]})",
                  "distanceMultiplier"},
        ErrorCase{"ASpawnThatIsNoMonster", R"({"kind": "MonsterScrollItem", "spawns": [{"monster": "Rock"}]})",
                  "expected a monster template"},
        ErrorCase{"ASpawnThatIsNoList", R"({"kind": "MonsterScrollItem", "spawns": {"monster": "Wolf"}})",
                  "expected a list"},
        ErrorCase{"MisspeltSpawnField", R"({"kind": "MonsterScrollItem", "spawns": [{"monstr": "Wolf"}]})",
                  "did you mean \"monster\""},
        ErrorCase{"NegativeRevivePrice", R"({"kind": "PetItem", "summonTemplate": "Wolf", "revivePrice": -1})",
                  "revivePrice"},
        ErrorCase{"UnknownCreature", R"({"kind": "MountItem", "summonTemplate": "Wolff"})", "did you mean \"Wolf\""},
        ErrorCase{"UsageAsText", R"({"kind": "PotionItem", "usageHealth": "lots"})", "usageHealth"},
        ErrorCase{"CooldownThatIsAnItem", R"({"kind": "PotionItem", "cooldownBuff": "Pebble"})", "names no buff skill"},
        ErrorCase{"GemTypeAsFraction", R"({"kind": "TovUpgradeItem", "GemType": 1.5})", "GemType"},
        ErrorCase{"AScrollWhoseMonstersStayForGood", R"({"kind": "MonsterScrollItem", "lifetime": 0})",
                  "field \"lifetime\": must be a number of seconds above 0"},
        ErrorCase{"ANegativeLevel", R"({"kind": "UsableItem", "minLevel": -1})",
                  "field \"minLevel\": must be at least 0, found -1"},
        ErrorCase{"APotionStackOfNone", R"({"kind": "PotionItem", "maxStack": 0})",
                  "field \"maxStack\": must be at least 1, found 0"},
        ErrorCase{"AWeaponThatPaysItsBuyer", R"({"kind": "WeaponItem", "buyPrice": -10})",
                  "field \"buyPrice\": must be at least 0, found -10"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the character template's equipment slots ----

TEST(CharacterEquipmentSlots, AreReadWithTheirDefaultItems) {
    // The three slots leave out different parts: the first is complete, the second has no
    // location, and the third has neither a category nor a default item. All are accepted, so a
    // slot without a category is an error only once it is given an item.
    auto content = With({{"templates/Knight.json", R"({"kind": "Player", "equipmentInfo": [
        {"requiredCategory": "Weapon", "location": "RightHand", "defaultItem": {"item": "Sword"}},
        {"requiredCategory": "Ammo", "defaultItem": {"item": "Arrows", "amount": 5}},
        {"location": "Cape"}]})"}});
    ASSERT_TRUE(content->CheckAll().empty());
    SetCurrentContent(content);
    const auto& knight = dynamic_cast<const CharacterTemplate&>(*ObjectTemplate::dict()->FindByName("Knight"));
    ASSERT_EQ(knight.equipmentInfo.size(), 3u);
    EXPECT_EQ(knight.equipmentInfo[0].requiredCategory, "Weapon");
    EXPECT_EQ(knight.equipmentInfo[0].location, "RightHand");
    // Checked with an assertion because the following lines read through the optional, which must
    // hold a value for that.
    ASSERT_TRUE(knight.equipmentInfo[0].defaultItem.has_value());
    EXPECT_EQ(knight.equipmentInfo[0].defaultItem->item.Name(), "Sword");
    // The Sword's entry gives no amount, so one unit is the default. The Arrows' written 5 is
    // kept.
    EXPECT_EQ(knight.equipmentInfo[0].defaultItem->amount, 1);
    EXPECT_EQ(knight.equipmentInfo[1].defaultItem->amount, 5);
    EXPECT_EQ(knight.equipmentInfo[2].requiredCategory, "");
    EXPECT_FALSE(knight.equipmentInfo[2].defaultItem.has_value());

    // The template is only the description. Creating from it must pass the slots on to the player
    // that is made.
    auto made = knight.Create();
    // This pointer only borrows the object, which lives as long as the owner above. A wrong type
    // gives null here, which the next line catches.
    auto* player = dynamic_cast<Player*>(made.get());
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->equipmentInfo.size(), 3u);
    EXPECT_EQ(player->equipmentInfo[1].requiredCategory, "Ammo");
}

// A template that says nothing about equipment still gets a full set of slots.
TEST(CharacterEquipmentSlots, DefaultToTheEightSlots) {
    auto content = With({{"templates/Knight.json", R"({"kind": "Player"})"}});
    ASSERT_TRUE(content->CheckAll().empty());
    SetCurrentContent(content);
    auto made = ObjectTemplate::dict()->FindByName("Knight")->Create();
    std::vector<std::string> categories;
    // The categories are collected in slot order and compared in that order, because equipment is
    // addressed by index: Weapon has to be slot 0 and Feet slot 7.
    for (const EquipmentInfo& slot : dynamic_cast<Player&>(*made).equipmentInfo)
        categories.push_back(slot.requiredCategory);
    EXPECT_EQ(categories,
              (std::vector<std::string>{"Weapon", "Head", "Chest", "Legs", "Shield", "Shoulders", "Hands", "Feet"}));
}

// Repeats the item error check for character templates, where the mistake often lies between two
// files, such as a slot and the item put into it.
class CharacterSlotErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CharacterSlotErrorTest, IsAContentError) {
    auto content = With({{"templates/Odd.json", GetParam().definition}});
    ContentErrors errors = content->CheckAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].Text().find(GetParam().problem), std::string::npos) << errors[0].Text();
}

// The limits are checked against the referenced item: 500 Arrows exceed a stack of 50, and 500
// Pebbles one of 10. The critical chance is checked at the highest level as well as at the start:
// 0.5 plus nine times 0.25 is 2.75 at level 10, although 0.5 alone is allowed. A Sword of category
// WeaponSword suits a Weapon slot, as in the Knight above, but not Head.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterSlotErrorTest,
    ::testing::Values(
        ErrorCase{"NoItemNamed", R"({"kind": "Player", "equipmentInfo": [{"defaultItem": {"amount": 1}}]})",
                  "equipmentInfo[0].defaultItem"},
        ErrorCase{"NoUnits",
                  R"({"kind": "Player", "equipmentInfo": [{"requiredCategory": "Weapon",
                      "defaultItem": {"item": "Sword", "amount": 0}}]})",
                  "at least 1"},
        ErrorCase{"MoreThanOneStack",
                  R"({"kind": "Player", "equipmentInfo": [{"requiredCategory": "Ammo",
                      "defaultItem": {"item": "Arrows", "amount": 500}}]})",
                  "templates/Odd.json: field \"equipmentInfo[0].defaultItem.amount\": 500 is above the maxStack of "
                  "\"Arrows\" (50), more than one slot holds"},
        ErrorCase{"APotionAsTheDefaultWeapon",
                  R"({"kind": "Player", "equipmentInfo": [{"requiredCategory": "Weapon",
                      "defaultItem": {"item": "Draught"}}]})",
                  "field \"equipmentInfo[0].defaultItem.item\": \"Draught\" is a PotionItem (items/Draught.json), "
                  "which no equipment slot takes"},
        ErrorCase{
            "ASwordOnTheHead",
            R"({"kind": "Player", "equipmentInfo": [{"requiredCategory": "Head", "defaultItem": {"item": "Sword"}}]})",
            "\"Sword\" is of category \"WeaponSword\", which a slot of requiredCategory \"Head\" does not take"},
        ErrorCase{"ASlotThatTakesNothing",
                  R"({"kind": "Player", "equipmentInfo": [{"defaultItem": {"item": "Sword"}}]})",
                  "the slot has no requiredCategory and so takes no item, not even \"Sword\""},
        ErrorCase{"MoreThanOneStackInTheBag",
                  R"({"kind": "Player", "inventorySize": 4, "defaultItems": [{"item": "Pebble", "amount": 500}]})",
                  "field \"defaultItems[0].amount\": 500 is above the maxStack of \"Pebble\" (10)"},
        ErrorCase{"ExperienceBeyondCounting",
                  R"({"kind": "Player", "maxLevel": 1000, "experienceMax": {"multiplier": 100, "baseValue": 2}})",
                  "field \"experienceMax\": grows beyond the largest number of experience points by level 1000"},
        ErrorCase{"CriticalHitsMoreThanAlways",
                  R"({"kind": "Player", "maxLevel": 10, "criticalChance": {"baseValue": 0.5, "bonusPerLevel": 0.25}})",
                  "field \"criticalChance\": must lie from 0 to 1 (a fraction: 0.05 is 5 %) (at level 10 it is 2.75)"},
        ErrorCase{"AnUnknownItem", R"({"kind": "Player", "equipmentInfo": [{"defaultItem": {"item": "Swrod"}}]})",
                  "did you mean \"Sword\""},
        ErrorCase{"MisspeltField", R"({"kind": "Player", "equipmentInfo": [{"requiredCategroy": "Head"}]})",
                  "did you mean \"requiredCategory\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm
