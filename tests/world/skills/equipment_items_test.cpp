/*
 * Covers equipment from its JSON definition to its use on a player. The first part reads
 * definitions and checks that bad references and fields are reported as content errors; the next
 * checks the text and number rounding of tooltips; the last looks up the weapon a player has
 * equipped. Tests that look items up by name first make their own content current or create a
 * SkillWorld, because ItemNamed searches the current content.
 */
#include <gtest/gtest.h>

#include "content/item_records.h"
#include "skill_test_world.h"
#include "world/items/equipment_item.h"
#include "world/items/equipment_lookups.h"
#include "world/items/tooltip_numbers.h"
#include "world/items/weapon_item.h"

namespace dm {
namespace {

using namespace test;

// ---- reading ----

TEST(EquipmentItemReading, EveryFieldIsReadUnderItsName) {
    // LongBow refers to the three other definitions by name, so they have to be present for the
    // content to check without errors. The numbers are all different, so a value read into the
    // wrong field would be noticed.
    auto content = SkillTestContent({
        {"items/Ruby.json", R"({"kind": "ScriptableItem"})"},
        {"items/Arrow.json", R"({"kind": "AmmoItem", "category": "Ammo"})"},
        {"skills/Cooldown.json", R"({"kind": "TargetBuffSkill", "buffTime": 5})"},
        {"items/LongBow.json", R"({"kind": "WeaponItem", "minLevel": 7, "cooldownBuff": "Cooldown",
            "CanEnchant": true, "Runes": ["Ruby", "Ruby"], "category": "WeaponBow", "healthBonus": 11,
            "manaBonus": 12, "damageBonus": 13, "defenseBonus": 14, "blockChanceBonus": 0.05,
            "criticalChanceBonus": 0.25, "modelTemplate": "LongBowModel", "requiredAmmo": "Arrow"})"},
    });
    ASSERT_TRUE(content->CheckAll().empty());
    SetCurrentContent(content);
    const auto& bow = dynamic_cast<const WeaponItem&>(ItemNamed("LongBow"));
    EXPECT_EQ(bow.minLevel, 7);
    EXPECT_EQ(bow.cooldownBuff.Name(), "Cooldown");
    // Name gives the text that was written, while Get must lead to the definition behind it. A
    // reference can have a name and still not resolve, so both are checked.
    EXPECT_NE(bow.cooldownBuff.Get(), nullptr);
    EXPECT_TRUE(bow.CanEnchant);
    ASSERT_EQ(bow.Runes.size(), 2u);
    EXPECT_EQ(bow.Runes[1].Name(), "Ruby");
    EXPECT_EQ(bow.category, "WeaponBow");
    EXPECT_EQ(bow.healthBonus, 11);
    EXPECT_EQ(bow.manaBonus, 12);
    EXPECT_EQ(bow.damageBonus, 13);
    EXPECT_EQ(bow.defenseBonus, 14);
    EXPECT_FLOAT_EQ(bow.blockChanceBonus, 0.05f);
    EXPECT_FLOAT_EQ(bow.criticalChanceBonus, 0.25f);
    EXPECT_EQ(bow.modelTemplate, "LongBowModel");
    EXPECT_NE(bow.requiredAmmo.Get(), nullptr);
    // The bonuses are also handed out as one optional value through Equipment. It must be present
    // for a weapon and repeat the item's own fields.
    auto bonuses = bow.Equipment();
    ASSERT_TRUE(bonuses.has_value());
    EXPECT_EQ(bonuses->damageBonus, 13);
    EXPECT_EQ(bonuses->defenseBonus, 14);
    EXPECT_EQ(bonuses->healthBonus, 11);
    EXPECT_EQ(bonuses->manaBonus, 12);
    EXPECT_FLOAT_EQ(bonuses->blockChanceBonus, 0.05f);
    EXPECT_FLOAT_EQ(bonuses->criticalChanceBonus, 0.25f);
}

struct BadReference {
    const char* name;
    const char* weapon;
    // Part of the expected message, so the rest of its wording may change without breaking the
    // case.
    const char* problem;
};

class EquipmentReferenceTest : public ::testing::TestWithParam<BadReference> {};

// Odd.json is the one faulty definition among valid ones. Exactly one error is expected, which
// also shows that a bad reference does not cause further errors in the files around it.
TEST_P(EquipmentReferenceTest, IsAContentError) {
    auto content = SkillTestContent({
        {"items/Sword.json", R"({"kind": "WeaponItem", "category": "WeaponSword"})"},
        {"items/Arrow.json", R"({"kind": "AmmoItem", "category": "Ammo"})"},
        {"skills/Slash.json", R"({"kind": "TargetDamageSkill"})"},
        {"items/Odd.json", GetParam().weapon},
    });
    ContentErrors errors = content->CheckAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "items/Odd.json");
    EXPECT_NE(errors[0].message.find(GetParam().problem), std::string::npos) << errors[0].message;
}

// The cases are a reference to the wrong kind of item or skill, a reference to a missing name, an
// unknown field and a value of the wrong type. Field names are case-sensitive: healthbonus is
// unknown, but close enough to healthBonus to be suggested.
INSTANTIATE_TEST_SUITE_P(
    Cases, EquipmentReferenceTest,
    ::testing::Values(
        BadReference{"AmmoThatIsAWeapon", R"({"kind": "WeaponItem", "requiredAmmo": "Sword"})",
                     "expected an ammo item"},
        BadReference{"AmmoThatIsMissing", R"({"kind": "WeaponItem", "requiredAmmo": "Arow"})",
                     "did you mean \"Arrow\""},
        BadReference{"CooldownThatIsNoBuff", R"({"kind": "EquipmentItem", "cooldownBuff": "Slash"})",
                     "expected a buff skill"},
        BadReference{"MisspeltField", R"({"kind": "EquipmentItem", "healthbonus": 5})", "did you mean \"healthBonus\""},
        BadReference{"ChanceAsText", R"({"kind": "EquipmentItem", "blockChanceBonus": "5%"})", "expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- tooltips ----

struct TooltipCase {
    const char* name;
    const char* definition;
    const char* expected;
};

class EquipmentTooltipTest : public ::testing::TestWithParam<TooltipCase> {};

// The tooltip is requested from the item itself, without a slot, so tokens that depend on a slot
// are not replaced here.
TEST_P(EquipmentTooltipTest, FillsItsTokens) {
    SetCurrentContent(SkillTestContent({
        {"items/Arrow.json", R"({"kind": "AmmoItem"})"},
        {"items/Thing.json", GetParam().definition},
    }));
    EXPECT_EQ(ItemNamed("Thing").ToolTip(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EquipmentTooltipTest,
    ::testing::Values(
        TooltipCase{"BaseAndUsableTokensFirst",
                    R"({"kind": "EquipmentItem", "minLevel": 4, "toolTip": "{NAME} from level {MINLEVEL}"})",
                    "Thing from level 4"},
        TooltipCase{"CategoryAndVitals",
                    R"({"kind": "EquipmentItem", "category": "Chest", "healthBonus": 30, "manaBonus": -5,
                        "toolTip": "{CATEGORY}: +{HEALTHBONUS} health, {MANABONUS} mana"})",
                    "Chest: +30 health, -5 mana"},
        TooltipCase{"ChancesAsWholePercent",
                    R"({"kind": "EquipmentItem", "blockChanceBonus": 0.07, "criticalChanceBonus": 0.333,
                        "toolTip": "{BLOCKCHANCEBONUS}% block, {CRITICALCHANCEBONUS}% crit"})",
                    "7% block, 33% crit"},
        TooltipCase{"HalfPercentsGoToEven",
                    R"({"kind": "EquipmentItem", "blockChanceBonus": 0.125, "criticalChanceBonus": 0.375,
                        "toolTip": "{BLOCKCHANCEBONUS} {CRITICALCHANCEBONUS}"})",
                    "12 38"},
        TooltipCase{"DamageAndDefenseAreLeftToTheSlot",
                    R"({"kind": "EquipmentItem", "damageBonus": 9, "defenseBonus": 3,
                        "toolTip": "{DAMAGEBONUS}/{DEFENSEBONUS}"})",
                    "{DAMAGEBONUS}/{DEFENSEBONUS}"},
        TooltipCase{"WeaponNamesItsAmmunition",
                    R"({"kind": "WeaponItem", "requiredAmmo": "Arrow", "category": "WeaponBow",
                        "toolTip": "{CATEGORY} shooting {REQUIREDAMMO}"})",
                    "WeaponBow shooting Arrow"},
        TooltipCase{"WeaponWithoutAmmunitionLeavesTheToken",
                    R"({"kind": "WeaponItem", "toolTip": "needs {REQUIREDAMMO}"})", "needs {REQUIREDAMMO}"},
        TooltipCase{"AmmunitionIsEquipment",
                    R"({"kind": "AmmoItem", "category": "Ammo", "toolTip": "{NAME} [{CATEGORY}]"})", "Thing [Ammo]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Damage and defense are filled in by ItemSlot, along with the amount. The item alone would leave
// both tokens standing, so this is the other half of that division of work.
TEST(EquipmentSlotTooltip, ShowsTheEquipmentDamageAndDefense) {
    SetCurrentContent(SkillTestContent({
        {"items/Axe.json", R"({"kind": "WeaponItem", "damageBonus": 9, "defenseBonus": 3, "maxStack": 1,
                              "toolTip": "{AMOUNT}x +{DAMAGEBONUS} damage +{DEFENSEBONUS} defense"})"},
    }));
    EXPECT_EQ(ItemSlot(Item(ItemNamed("Axe")), 1).ToolTip(), "1x +9 damage +3 defense");
}

struct NumberCase {
    // Used as a fraction for the percent column and as a plain number for the two decimal columns.
    float value;
    const char* percent;
    const char* oneDecimal;
    const char* twoDecimals;
};

class TooltipNumbersTest : public ::testing::TestWithParam<NumberCase> {};

// The same value goes through both functions because they treat halves differently.
TEST_P(TooltipNumbersTest, RoundAsTooltipsShowThem) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(RoundedPercent(c.value), c.percent);
    EXPECT_EQ(FixedDecimals(c.value, 1), c.oneDecimal);
    EXPECT_EQ(FixedDecimals(c.value, 2), c.twoDecimals);
}

// Percents round halves to even, so 0.625 gives 62, whereas fixed decimals round them away from
// zero, so 1.25 gives 1.3 and -1.25 gives -1.3. A small negative such as -0.004 must not appear as
// minus zero. For 1e30 the percent switches to exponent form, while the decimals print each digit
// of the nearest float.
INSTANTIATE_TEST_SUITE_P(
    Cases, TooltipNumbersTest,
    ::testing::Values(NumberCase{0, "0", "0.0", "0.00"}, NumberCase{0.5f, "50", "0.5", "0.50"},
                      NumberCase{0.125f, "12", "0.1", "0.13"}, NumberCase{0.625f, "62", "0.6", "0.63"},
                      NumberCase{1.25f, "125", "1.3", "1.25"}, NumberCase{-0.004f, "0", "0.0", "0.00"},
                      NumberCase{-1.25f, "-125", "-1.3", "-1.25"}, NumberCase{2.0f / 3.0f, "67", "0.7", "0.67"},
                      NumberCase{1e30f, "1e+32", "1000000015047466219876688855040.0",
                                 "1000000015047466219876688855040.00"}));

// ---- equipped weapon ----

struct WeaponCase {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> equipment;  // item name and amount per slot; "" is empty
    // The slot expected to hold the weapon, or -1 if none does; the category is then an empty
    // string.
    int32_t index;
    const char* category;
};

class EquippedWeaponTest : public ::testing::TestWithParam<WeaponCase> {
protected:
    SkillWorld w;
};

// Slots are filled in order from 0, so the position in the case's list is also the slot index on
// the player.
TEST_P(EquippedWeaponTest, IsTheFirstNonEmptySlotHoldingAWeapon) {
    Player& p = w.Make<Player>({});
    const auto& slots = GetParam().equipment;
    for (size_t i = 0; i < slots.size(); ++i) {
        // An empty name adds a default slot, which still takes up an index. That differs from a
        // named item with amount 0, which leaves an item in a slot that counts as empty.
        if (std::string(slots[i].first).empty())
            p.equipment.Add(ItemSlot{});
        else
            w.Equip(p, static_cast<int32_t>(i), slots[i].first, slots[i].second);
    }
    EXPECT_EQ(GetEquippedWeaponIndex(p), GetParam().index);
    EXPECT_EQ(GetEquippedWeaponCategory(p), GetParam().category);
}

// With a Sword of amount 0 ahead of a Bow, the search must pass over the Sword and return 1.
// Arrows are passed over although their amount is 20, because ammunition is equipment but not a
// weapon.
INSTANTIATE_TEST_SUITE_P(
    Cases, EquippedWeaponTest,
    ::testing::Values(WeaponCase{"NoEquipment", {}, -1, ""}, WeaponCase{"OnlyEmptySlots", {{"", 0}, {"", 0}}, -1, ""},
                      WeaponCase{"AfterOtherEquipment", {{"Helmet", 1}, {"Sword", 1}}, 1, "WeaponSword"},
                      WeaponCase{"AnEmptiedSlotHoldsNoWeapon", {{"Sword", 0}, {"Bow", 1}}, 1, "WeaponBow"},
                      WeaponCase{"AmmunitionIsNoWeapon", {{"Arrow", 20}, {"Staff", 1}}, 1, "WeaponStaff"},
                      WeaponCase{"TheFirstOfTwo", {{"Sword", 1}, {"Bow", 1}}, 0, "WeaponSword"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EquippedWeapon, ASlotNamingAnUnknownItemHoldsNoWeapon) {
    SkillWorld w;
    Player& p = w.Make<Player>({});
    Item stale;
    // A hash that matches no item in the content, as a saved item could have after its definition
    // was removed.
    stale.hash = 12345;
    p.equipment.Add(ItemSlot(stale, 1));
    w.Equip(p, 1, "Bow");
    // The unknown item has amount 1, so the slot is not empty and the lookup has to try to resolve
    // it. It must move on to the Bow in slot 1 instead of stopping or failing, and the search by
    // name has to get past the same slot.
    EXPECT_EQ(GetEquippedWeaponIndex(p), 1);
    EXPECT_EQ(GetEquipmentIndexByName(p, "Bow"), 1);
    EXPECT_EQ(GetEquipmentIndexByName(p, "Arrow"), -1);
}

}  // namespace
}  // namespace dm
