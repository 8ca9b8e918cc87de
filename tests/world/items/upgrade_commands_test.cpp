// Item upgrading: the ingredient check in its order, the chance of an enchantment, and the command on
// the server with extraction, success, destruction, stripping, the ingredients it uses up and the
// answers it sends. Chances of 0 and above 9999 make every outcome certain without touching the draws.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"
#include "items_fixture.h"
#include "world/upgrade_bonus.h"
#include "world/upgrade_rules.h"

namespace dm {
namespace {

using namespace test;

// Runes 0 extraction, 1 defense, 2 damage, 3 a rune no equipment accepts. Blade takes runes 0 ... 2 and
// has level 4; the gems have types 0 ... 2.
std::map<std::string, std::string> UpgradeFiles(const std::string& settings) {
    // Only the settings text differs between fixtures; the item files stay the same. A rune's
    // number is its place in the Runes list of the settings, not in this map, and Blade's own list
    // names the ones it accepts, so OddRune exists as an item but is refused.
    return {
        {"settings/Upgrade.json", settings},
        {"items/Blade.json",
         R"({"kind": "WeaponItem", "category": "WeaponSword", "maxStack": 1, "minLevel": 4, "CanEnchant": true,
             "damageBonus": 40, "Runes": ["Extractor", "DefenseRune", "DamageRune"]})"},
        {"items/Extractor.json", R"({"kind": "TovUpgradeItem", "subGroup": "Rune", "maxStack": 5})"},
        {"items/DefenseRune.json", R"({"kind": "TovUpgradeItem", "subGroup": "Rune", "maxStack": 5})"},
        {"items/DamageRune.json", R"({"kind": "TovUpgradeItem", "subGroup": "Rune", "maxStack": 5})"},
        {"items/OddRune.json", R"({"kind": "TovUpgradeItem", "subGroup": "Rune", "maxStack": 5})"},
        {"items/RuneGem.json",
         R"({"kind": "TovUpgradeItem", "maxStack": 5, "GemType": 0, "GemChanceIncrease": 1})"},
        {"items/Opal.json", R"({"kind": "TovUpgradeItem", "maxStack": 5, "GemType": 1, "GemChanceIncrease": 2})"},
        {"items/Topaz.json", R"({"kind": "TovUpgradeItem", "maxStack": 5, "GemType": 2, "GemChanceIncrease": 3})"},
    };
}

// The order of these entries sets the rune numbers that the tests write as 0 to 3, so a new rune
// belongs at the end. UpgradeEffect is read by how many runes of that kind the item holds: three
// damage runes give the third value, 45.
constexpr char kRunes[] = R"("Runes": [
        {"RuneName": "Extract", "Rune": "Extractor"},
        {"RuneName": "Defense", "Rune": "DefenseRune", "UpgradeEffect": [5, 12, 20, 30, 40, 50, 60], "textInfo": "defense"},
        {"RuneName": "Damage", "Rune": "DamageRune", "UpgradeEffect": [10, 25, 45, 70, 100, 130, 160], "textInfo": "damage"},
        {"RuneName": "Odd", "Rune": "OddRune"}])";

std::string Settings(const std::string& more) {
    // `more` must hold at least one field and no outer braces: it follows a comma, and an empty
    // text would leave ", }", which is not valid JSON.
    return std::string(R"({"kind": "Upgrade", )") + kRunes + ", " + more + "}";
}

// One gem of increase 2 gives 2 x 100 x 100 x 0.25 = 5000 x 100 = certain; no gem gives 0 = never.
const std::string kSure = Settings(R"("DefaultBaseChance": 100, "DifficultyOfEnchantment": 100,
    "showSuccessfullyEnchantmentOnChat": true, "showSuccessfullyEnchantmentAmount": 2,
    "showFailedEnchantmentOnChat": true, "showFailedEnchantmentAmount": 1)");
// Every failure destroys (Miss 10000 at each level), or strips (Lost 10000) when destruction is off.
const std::string kDestroying = Settings(R"("itemDestruction": true, "runesDestruction": true,
    "Rarity": [{"Rarity": "All", "Chanse": [0,0,0,0,0,0,0], "Miss": [10000,10000,10000,10000,10000,10000,10000],
                "Lost": [10000,10000,10000,10000,10000,10000,10000]}])");
// Same table as above with itemDestruction left out, so the Miss values of 10000 destroy nothing
// and the Lost values decide.
const std::string kStripping = Settings(R"("runesDestruction": true,
    "Rarity": [{"Rarity": "All", "Chanse": [0,0,0,0,0,0,0], "Miss": [10000,10000,10000,10000,10000,10000,10000],
                "Lost": [10000,10000,10000,10000,10000,10000,10000]}])");

// Builds an item as if the runes had been inserted in the given order. {2, 1} becomes upgrade 2
// and upgradeIND {2, 1, 0, 0, 0, 0, 0}. The padding zeros look like rune 0, so only `upgrade`
// tells how many entries are real.
ItemSlot Upgraded(const std::string& name, int32_t holes, std::vector<int32_t> runes) {
    ItemSlot slot = SlotOf(name, 1);
    slot.upgradeHoles = holes;
    // Has to be read before the resize below, or every item would count kMaxUpgrade runes.
    slot.upgrade = static_cast<int32_t>(runes.size());
    runes.resize(kMaxUpgrade, 0);
    slot.upgradeIND = runes;
    return slot;
}

class UpgradeTest : public ItemsTest {
protected:
    // The settings go in through the constructor because the base fixture receives the content
    // files there; a test that needs other settings files derives its own fixture, as the two
    // below do.
    explicit UpgradeTest(const std::string& settings = kSure) : ItemsTest(UpgradeFiles(settings), {true, false}) {
        // The owner's answer as the network would carry it.
        calls.onSend = [this](Entity&, const RemoteCall& call) {
            using Args = std::tuple<std::string, bool, std::string>;
            // Every remote call passes through this callback; those with another key are ignored.
            if (call.key != &kRemoteMethodKey<&Player::TargetUpgradeResult>) return;
            // The arguments arrive as an untyped pointer, so their type is compared before the
            // cast. If the signature of TargetUpgradeResult changes, Args must change with it, and
            // this check fails instead of the cast reading wrong memory.
            ASSERT_TRUE(call.argsType && *call.argsType == typeid(Args));
            const auto& [message, success, announcement] = *static_cast<const Args*>(call.args);
            answer = {message, success, announcement};
        };
    }
    // Holds the last answer only and is not cleared between commands. A test that sends several
    // must also count them with Answers().
    Player::UpgradeResult answer;

    // A bag of six: the given slots from index 0 on.
    Player& Spawn(const std::vector<ItemSlot>& bag) {
        // The list may be shorter than six, and the remaining slots then show amount 0, but it
        // must not be longer.
        Player& p = SpawnPlayer({}, 6);
        for (size_t i = 0; i < bag.size(); ++i) p.inventory.Set(static_cast<int32_t>(i), bag[i]);
        return p;
    }
    // An item without upgradeIND gives an empty vector, which differs from seven zeros, so
    // comparisons also notice a list that is missing altogether.
    static std::vector<int32_t> Runes(const ItemSlot& slot) { return slot.upgradeIND.value_or(std::vector<int32_t>{}); }
    size_t Answers() const { return calls.Count<&Player::TargetUpgradeResult>(); }
};

class DestroyingTest : public UpgradeTest {
protected:
    DestroyingTest() : UpgradeTest(kDestroying) {}
};
class StrippingTest : public UpgradeTest {
protected:
    StrippingTest() : UpgradeTest(kStripping) {}
};

// ---- the ingredient check ----

struct CheckCase {
    const char* name;
    // Not JSON but words the test searches for: "holes", "durability" and "same", alone or
    // together as in "durability holes".
    const char* settings;  // extra fields of the settings
    int32_t holes;
    std::vector<int32_t> runes;  // already inserted
    const char* rune;            // "" for an empty rune entry
    UpgradeCheck::Outcome outcome;
    const char* message;
    // Compared only when the outcome is not Refused; the -1 in refused cases just fills the field.
    int32_t runeID;
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// UpgradeTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class IngredientsCheckTest : public UpgradeTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(IngredientsCheckTest, RefusesOrChoosesInItsOrder) {
    const CheckCase& c = GetParam();
    // A copy, so the flags set below do not reach the settings that other code reads through
    // Current().
    UpgradeSettings settings = UpgradeSettings::Current();
    settings.needHolesForUpgradeItem = std::string(c.settings).find("holes") != std::string::npos;
    settings.useDurabilityAddon = std::string(c.settings).find("durability") != std::string::npos;
    // Works the other way round from the two flags above: the word "same" turns
    // canUseDifferentRunes off.
    settings.canUseDifferentRunes = std::string(c.settings).find("same") == std::string::npos;
    const ItemSlot item = Upgraded("Blade", c.holes, c.runes);
    // An empty name leaves a default slot that is never handed over, because the next line passes
    // nullptr for it. That is how an empty entry looks to IngredientsCheck.
    const ItemSlot rune = *c.rune ? SlotOf(c.rune, 1) : ItemSlot{};
    const UpgradeCheck check = IngredientsCheck(settings, &item, *c.rune ? &rune : nullptr);
    EXPECT_EQ(check.outcome, c.outcome);
    EXPECT_EQ(check.message, c.message);
    if (c.outcome != UpgradeCheck::Outcome::Refused) {
        EXPECT_EQ(check.runeID, c.runeID);
    }
}

using O = UpgradeCheck::Outcome;
// Several cases break two rules at once to pin the order. DurabilityAfterMaximum has one hole, one
// rune and the durability rule on, and the maximum is reported. With three holes and three runes
// even the extractor is refused, although it would free a hole. Under "same", rune 1 on an item
// holding rune 2 is refused, while the extractor and the first rune of an empty item pass. The
// names become test names, so they must be unique and use letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, IngredientsCheckTest,
    ::testing::Values(
        CheckCase{"NoRune", "", 7, {}, "", O::Refused, kIncorrectCombination, -1},
        CheckCase{"SevenRunesWithoutHoleRule", "", 0, {2, 2, 2, 2, 2, 2, 2}, "DamageRune", O::Refused, kMaximumUpgradeReached, -1},
        CheckCase{"HolesFull", "holes", 3, {2, 1, 2}, "DamageRune", O::Refused, kMaximumUpgradeReached, -1},
        CheckCase{"HolesFullAlsoForExtraction", "holes", 3, {2, 1, 2}, "Extractor", O::Refused, kMaximumUpgradeReached, -1},
        CheckCase{"NoHolesUnderTheHoleRule", "holes", 0, {}, "DamageRune", O::Refused, kMaximumUpgradeReached, -1},
        CheckCase{"HolesIgnoredWithoutTheRule", "", 0, {2}, "DamageRune", O::Enchantment, "", 2},
        CheckCase{"DurabilityAfterMaximum", "durability holes", 1, {2}, "DamageRune", O::Refused, kMaximumUpgradeReached, -1},
        CheckCase{"Durability", "durability", 3, {}, "DamageRune", O::Refused, kDurabilityTooLow, -1},
        CheckCase{"Extraction", "", 3, {2, 1}, "Extractor", O::Extraction, "", 0},
        CheckCase{"ExtractionFromNothing", "", 3, {}, "Extractor", O::Refused, kIncorrectCombination, -1},
        CheckCase{"OtherRuneWhenSameRequired", "same", 3, {2}, "DefenseRune", O::Refused, kIncorrectGem, -1},
        CheckCase{"SameRuneWhenSameRequired", "same", 3, {2}, "DamageRune", O::Enchantment, "", 2},
        CheckCase{"FirstRuneWhenSameRequired", "same", 3, {}, "DefenseRune", O::Enchantment, "", 1},
        CheckCase{"ExtractionWhenSameRequired", "same", 3, {2}, "Extractor", O::Extraction, "", 0},
        CheckCase{"RuneTheItemDoesNotTake", "", 3, {}, "OddRune", O::Refused, kIncorrectCombination, -1},
        CheckCase{"GemInTheRuneSlotIsNoRune", "", 3, {}, "RuneGem", O::Refused, kIncorrectCombination, -1},
        CheckCase{"Defense", "", 3, {2}, "DefenseRune", O::Enchantment, "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The table above has an item in each case, so the null item is tried here, with a rune that would
// otherwise be accepted.
TEST_F(UpgradeTest, AnEmptyItemEntryIsAnIncorrectCombination) {
    const ItemSlot rune = SlotOf("DamageRune", 1);
    EXPECT_EQ(IngredientsCheck(UpgradeSettings::Current(), nullptr, &rune).message, kIncorrectCombination);
}

// ---- the chance ----

struct ChanceCase {
    const char* name;
    float base;
    // When true, `base` is ignored. The case RarityAtTheItemsLevel has base 1 but gets 2 x 40 x
    // 100 x 0.25 x 1 = 2000.
    bool rarity;  // the base from Rarity[0].Chanse at the item's level (40 at +2)
    float difficulty;
    bool considerLevel;  // Blade has level 4
    // Entry 0 is the item itself, so the first name here is the rune entry and the others are the
    // gem entries.
    std::vector<const char*> ingredients;  // entries 1 ... 5; "" empty
    float coefficient, value;
};
void PrintTo(const ChanceCase& c, std::ostream* os) { *os << c.name; }

class ChanceTest : public UpgradeTest, public ::testing::WithParamInterface<ChanceCase> {};

// Calls EnchantmentChance directly, so no outcome is drawn and the exact numbers can be compared,
// including the logged one.
TEST_P(ChanceTest, MultipliesGemsBaseAndDifficulty) {
    const ChanceCase& c = GetParam();
    UpgradeSettings settings = UpgradeSettings::Current();
    settings.DefaultBaseChance = c.base;
    settings.useTheChanceOfRarityItem = c.rarity;
    settings.rarity = {UpgradeRarity{"r", {10, 20, 40, 0, 0, 0, 0}, {}, {}}};
    settings.DifficultyOfEnchantment = c.difficulty;
    settings.ConsiderItemLevel = c.considerLevel;
    // Two runes put the item at +2, which picks index 2 of the rarity list, the 40.
    const ItemSlot item = Upgraded("Blade", 7, {2, 2});
    std::vector<ItemSlot> slots;
    for (const char* name : c.ingredients) slots.push_back(*name ? SlotOf(name, 1) : ItemSlot{});
    // Pointers into `slots` are taken only after the vector is complete; taking them while it
    // still grows would leave them dangling after a reallocation. Entries not filled below stay
    // null.
    std::array<const ItemSlot*, kUpgradeSlots> entries{&item};
    for (size_t i = 0; i < slots.size(); ++i) entries[i + 1] = slots[i].amount <= 0 ? nullptr : &slots[i];
    log::LogCapture capture;
    // The value is written at debug level, so the level is lowered for this one call and put back
    // to info afterwards for the tests that follow.
    log::SetLevel(spdlog::level::debug);
    const UpgradeChance chance = EnchantmentChance(settings, item, entries);
    log::SetLevel(spdlog::level::info);
    EXPECT_FLOAT_EQ(chance.coefficientOfGems, c.coefficient);
    EXPECT_FLOAT_EQ(chance.upgradingValue, c.value);
    const auto lines = capture.Texts(spdlog::level::debug);
    // The text is formatted from the expected value, so the computed float has to print
    // identically. That is stricter than EXPECT_FLOAT_EQ, which allows a few units in the last
    // place.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Upgrading value: " + fmt::format("{}", c.value)), lines.end());
}

// Each value is gems x base x 100 x 0.25 x difficulty. A gem in the rune entry counts too: 1 + 2 +
// 3 = 6, and 6 x 25 = 150. With the item level considered, the difficulty becomes 8 / 4 = 2, so 2
// x 25 x 2 = 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChanceTest,
    ::testing::Values(
        // The example: one gem of 2 with a plain rune: 2 x 1 x 100 x 0.25 x 1 = 50, a 0.5 % chance.
        ChanceCase{"HalfAPercent", 1, false, 1, false, {"DamageRune", "Opal", "", "", ""}, 2, 50},
        ChanceCase{"NoGemNeverSucceeds", 100, false, 100, false, {"DamageRune", "", "", "", ""}, 0, 0},
        ChanceCase{"TheRuneEntryCountsAsAGem", 1, false, 1, false, {"RuneGem", "Opal", "Topaz", "", ""}, 6, 150},
        ChanceCase{"RarityAtTheItemsLevel", 1, true, 1, false, {"DamageRune", "Opal", "", "", ""}, 2, 2000},
        ChanceCase{"ItemLevelDividesTheDifficulty", 1, false, 8, true, {"DamageRune", "Opal", "", "", ""}, 2, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the command ----

TEST_F(UpgradeTest, ASureEnchantmentInsertsTheRuneAndUsesUpGemAndRune) {
    Player& p = Spawn({Upgraded("Blade", 3, {1}), SlotOf("DamageRune", 2), SlotOf("Opal", 3)});
    // The six entries are bag indices in a fixed order: item, rune, then gems, with -1 for an
    // entry left empty. Opal is of type 1 and fits entry 2.
    p.CmdUpgradeItem({0, 1, 2, -1, -1, -1});
    EXPECT_EQ(p.inventory[0].upgrade, 2);
    // The new rune goes to the first free place, index 1, behind the one already there.
    EXPECT_EQ(Runes(p.inventory[0]), (std::vector<int32_t>{1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Amounts(p), (std::vector<int32_t>{1, 1, 2, 0, 0, 0}));
    EXPECT_EQ(answer.message, kUpgradeSuccessful);
    EXPECT_TRUE(answer.success);
    // The level named is the new one, and +2 meets the amount of 2 that kSure sets for announcing
    // a success.
    EXPECT_EQ(answer.announcement, "Successfully enchanted Blade to +2");
    EXPECT_EQ(Answers(), 1u);
}

TEST_F(UpgradeTest, WithoutGemsTheAttemptFailsAndStillUsesTheRune) {
    Player& p = Spawn({Upgraded("Blade", 3, {1}), SlotOf("DamageRune", 2)});
    // Without a gem the coefficient is 0, so the product is 0 however high base and difficulty
    // are. kSure turns on neither kind of destruction, so the blade keeps its rune.
    p.CmdUpgradeItem({0, 1, -1, -1, -1, -1});
    EXPECT_EQ(p.inventory[0].upgrade, 1);
    EXPECT_EQ(Amounts(p), (std::vector<int32_t>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(answer.message, kUpgradingFailed);
    EXPECT_FALSE(answer.success);
    // A failure names the level the item still has, +1, not the +2 that was tried.
    EXPECT_EQ(answer.announcement, "Failed to upgrade Blade to +1");
}

// Extraction needs no luck: the last rune of {2, 1}, number 1, comes back as a DefenseRune item,
// and the gem sent along is neither needed nor taken.
TEST_F(UpgradeTest, ExtractionReturnsTheLastRuneAndUsesNoGem) {
    Player& p = Spawn({Upgraded("Blade", 3, {2, 1}), SlotOf("Extractor", 1), SlotOf("Opal", 1)});
    p.CmdUpgradeItem({0, 1, 2, -1, -1, -1});
    EXPECT_EQ(p.inventory[0].upgrade, 1);
    EXPECT_EQ(p.inventory[0].upgradeHoles, 3);
    EXPECT_EQ(Runes(p.inventory[0]), (std::vector<int32_t>{2, 0, 0, 0, 0, 0, 0}));
    // The used-up extractor's slot takes the returned defense rune; the gem stays.
    EXPECT_EQ(Names(p.inventory), (std::vector<std::string>{"Blade", "DefenseRune", "Opal", "", "", ""}));
    EXPECT_EQ(Amounts(p), (std::vector<int32_t>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(answer.message, kUpgradeSuccessful);
    EXPECT_TRUE(answer.success);
    // Extraction is not announced, even though kSure turns the announcements on.
    EXPECT_EQ(answer.announcement, "");
}

TEST_F(UpgradeTest, ARefusalChangesNothingAndIsAnswered) {
    // There is no rune to take out, so the extractor is refused, and neither it nor the gem is
    // used up.
    Player& p = Spawn({Upgraded("Blade", 3, {}), SlotOf("Extractor", 1), SlotOf("Opal", 1)});
    const auto before = Amounts(p);
    p.CmdUpgradeItem({0, 1, 2, -1, -1, -1});
    EXPECT_EQ(Amounts(p), before);
    EXPECT_EQ(p.inventory[0].upgrade, 0);
    EXPECT_EQ(answer.message, kIncorrectCombination);
    EXPECT_EQ(Answers(), 1u);
}

TEST_F(UpgradeTest, RequestsThatDoNotMatchTheBagAreIncorrectCombinations) {
    Player& p = Spawn({Upgraded("Blade", 3, {}), SlotOf("DamageRune", 1), SlotOf("Opal", 1), SlotOf("Topaz", 1)});
    // Each request differs from a valid one in a single way. The command takes exactly six
    // entries; the first request has three and the second seven. Bag indices 4 and 5 are empty
    // slots.
    const std::vector<std::vector<int32_t>> requests = {
        {0, 1, 2},                 // five entries short
        {0, 1, 2, -1, -1, -1, -1},  // one too many
        {0, 1, 9, -1, -1, -1},     // past the bag
        {0, 1, 5, -1, -1, -1},     // an empty slot
        {0, 1, -1, 2, -1, -1},     // a type 1 gem in the type 2 entry
        {1, 0, 2, -1, -1, -1},     // rune and item swapped
        {0, 1, 2, 2, -1, -1},      // one stack twice
        {0, 1, -7, -1, -1, -1},    // a negative index other than -1
    };
    for (const auto& request : requests) {
        p.CmdUpgradeItem(request);
        EXPECT_EQ(answer.message, kIncorrectCombination);
    }
    EXPECT_EQ(Amounts(p), (std::vector<int32_t>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(p.inventory[0].upgrade, 0);
    // The message alone could be left over from the request before; the count shows that each
    // request got its own answer.
    EXPECT_EQ(Answers(), requests.size());
}

TEST_F(DestroyingTest, ADestroyedItemLeavesAnEmptySlotAndItsIngredientsAreUsedUp) {
    // Both kinds of destruction are on and both certain, so the answer kItemDestroyed also shows
    // that losing the item comes before losing its runes.
    Player& p = Spawn({Upgraded("Blade", 3, {2}), SlotOf("DamageRune", 1), SlotOf("Opal", 2)});
    p.CmdUpgradeItem({0, 1, 2, -1, -1, -1});
    // Blade 1 to 0, the rune 1 to 0, the gem 2 to 1: the ingredients are paid even when the item
    // is gone.
    EXPECT_EQ(Amounts(p), (std::vector<int32_t>{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(answer.message, kItemDestroyed);
    EXPECT_FALSE(answer.success);
}

TEST_F(StrippingTest, AStrippedItemKeepsItsHolesAndTakesRunesAgain) {
    // Two damage runes, so that one is left for the second check at the end.
    Player& p = Spawn({Upgraded("Blade", 3, {2, 1}), SlotOf("DamageRune", 2), SlotOf("Opal", 2)});
    p.CmdUpgradeItem({0, 1, 2, -1, -1, -1});
    EXPECT_EQ(answer.message, kUpgradesLost);
    EXPECT_EQ(p.inventory[0].amount, 1);
    EXPECT_EQ(p.inventory[0].upgrade, 0);
    EXPECT_EQ(p.inventory[0].upgradeHoles, 3);
    // The list is reset to seven zeros, not removed.
    EXPECT_EQ(Runes(p.inventory[0]), std::vector<int32_t>(kMaxUpgrade, 0));
    EXPECT_EQ(Amounts(p), (std::vector<int32_t>{1, 1, 1, 0, 0, 0}));
    // The freed sockets take a rune again.
    const UpgradeCheck next = IngredientsCheck(UpgradeSettings::Current(), &p.inventory[0], &p.inventory[1]);
    EXPECT_EQ(next.outcome, UpgradeCheck::Outcome::Enchantment);
}

// ---- the bonus the runes give ----

TEST_F(UpgradeTest, ThreeDamageAndTwoDefenseRunesUseTheirOwnCounts) {
    // Five runes in mixed order. Each kind must be counted by itself: using the total of five
    // would give 100 for damage instead of 45.
    const ItemSlot slot = Upgraded("Blade", 7, {2, 1, 2, 1, 2});
    const UpgradeSettings& settings = UpgradeSettings::Current();
    EXPECT_EQ(EquipmentUpgradeBonus(settings, slot, 2), 45);
    EXPECT_EQ(EquipmentUpgradeBonus(settings, slot, 1), 12);
    // amountRunes returns the count minus one, ready as an index into UpgradeEffect: three runes
    // give 2. With none it gives -1, which must not be used as an index.
    EXPECT_EQ(amountRunes(slot, 2), 2);
    EXPECT_EQ(amountRunes(Upgraded("Blade", 7, {}), 2), -1);
    // The content's table is the one slot tooltips and combat values read.
    EXPECT_EQ(ItemSlot::UpgradeBonus(slot, 2), 45);
}

}  // namespace
}  // namespace dm
