// The "Player" template kind: reading a character class, the errors an author sees, and the players it
// makes.
#include <gtest/gtest.h>

#include <ostream>

#include "content/object_template.h"
#include "player_fixture.h"
#include "world/character_template.h"

namespace dm {
namespace {

// Builds content in memory from the fixture's files plus one character template, runs CheckAll on
// it, and then looks either at the player made from the template or at the errors reported. The
// tests of good templates go on to make the content current, find the template by name and call
// Create(), whose result is cast to Player. The error cases end after CheckAll and make no player.
// Describe joins the error texts, so a failed assertion prints what the checker said.
std::string Describe(const ContentErrors& errors) {
    std::string all;
    for (const auto& e : errors) all += e.Text() + "\n";
    return all;
}

// Starts from a copy of the shared files, since map insert keeps an entry whose key already
// exists. A template given under a path that the fixture uses would be dropped silently, so each
// test picks a path of its own.
std::shared_ptr<Content> ContentWith(const std::map<std::string, std::string>& templates) {
    std::map<std::string, std::string> files = test::kPlayerContent;
    files.insert(templates.begin(), templates.end());
    return test::PlayerTestContent(files);
}

const char* kWarrior = R"({
    "kind": "Player",
    "tag": "Player",
    "healthMax": {"baseValue": 150, "bonusPerLevel": 15},
    "manaMax": 40,
    "damage": {"baseValue": 6, "bonusPerLevel": 1},
    "defense": 4,
    "speed": 4.5,
    "skillTemplates": ["Strike", "Cleave"],
    "maxLevel": 60,
    "experienceMax": {"multiplier": 120, "baseValue": 1.2},
    "offenderBuff": "Offender",
    "murdererBuff": "Murderer",
    "attackToMoveRangeRatio": 0.7,
    "expMultiplierItem": "Pebble",
    "audioClipDeath": "WarriorDeath",
    "audioClipLevelUp": "WarriorLevelUp",
    "interactionRange": 3.5,
    "inventorySize": 24,
    "defaultItems": [{"item": "Helmet"}, {"item": "Pebble", "amount": 5}]
})";

TEST(CharacterTemplateTest, EveryFieldReachesThePlayerItMakes) {
    auto content = ContentWith({{"templates/characters/Warrior.json", kWarrior}});
    ContentErrors errors = content->CheckAll();
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    // The dict() lookup takes no content argument, so this content has to be current before it.
    SetCurrentContent(content);
    const auto* warrior = dynamic_cast<const CharacterTemplate*>(ObjectTemplate::dict()->FindByName("Warrior"));
    ASSERT_NE(warrior, nullptr);
    ASSERT_EQ(warrior->defaultItems.size(), 2u);
    EXPECT_EQ(warrior->defaultItems[0].item.Name(), "Helmet");
    // The first item gives no amount in the JSON, which counts as one.
    EXPECT_EQ(warrior->defaultItems[0].amount, 1);
    EXPECT_EQ(warrior->defaultItems[1].amount, 5);

    // The unique_ptr owns the new object; p below only borrows it and is valid as long as object
    // lives.
    std::unique_ptr<WorldObject> object = warrior->Create();
    auto* p = dynamic_cast<Player*>(object.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tag(), "Player");
    EXPECT_EQ(p->className, "Warrior");  // the template's name when the file names none
    // Level 3 adds the bonus twice: health is 150 + 2 x 15 = 180 and damage 6 + 2 x 1 = 8. Values
    // without a bonus stay at their base.
    p->level.Assign(3);
    EXPECT_EQ(p->healthMax(), 180);
    EXPECT_EQ(p->manaMax(), 40);
    EXPECT_EQ(p->damage(), 8);
    EXPECT_EQ(p->defense(), 4);
    EXPECT_FLOAT_EQ(p->speed(), 4.5f);
    ASSERT_EQ(p->skillTemplates.size(), 2u);
    EXPECT_EQ(p->skillTemplates[1].Name(), "Cleave");
    EXPECT_EQ(p->maxLevel, 60);
    EXPECT_EQ(p->experienceMax(), 173);  // 120 x 1.2^2 = 172.8
    EXPECT_EQ(p->offenderBuff.Name(), "Offender");
    EXPECT_EQ(p->murdererBuff.Name(), "Murderer");
    EXPECT_FLOAT_EQ(p->attackToMoveRangeRatio, 0.7f);
    EXPECT_EQ(p->expMultiplierItem.Name(), "Pebble");
    EXPECT_EQ(p->audioClipDeath, "WarriorDeath");
    EXPECT_EQ(p->audioClipLevelUp, "WarriorLevelUp");
    EXPECT_FLOAT_EQ(p->interactionRange, 3.5f);
    EXPECT_EQ(p->inventorySize, 24);
}

TEST(CharacterTemplateTest, AnEmptyTemplateGivesThePlayersDefaults) {
    auto content = ContentWith({{"templates/characters/Mage.json", R"({"kind": "Player", "className": "Wizard"})"}});
    ContentErrors errors = content->CheckAll();
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    SetCurrentContent(content);
    std::unique_ptr<WorldObject> object = ObjectTemplate::dict()->FindByName("Mage")->Create();
    // A reference cast throws std::bad_cast when the object is no Player, so a wrong type fails
    // the test here without a null check.
    auto& p = dynamic_cast<Player&>(*object);
    EXPECT_EQ(p.className, "Wizard");
    EXPECT_EQ(p.maxLevel, 1);
    EXPECT_EQ(p.experienceMax(), 100);
    EXPECT_FALSE(p.offenderBuff.IsSet());
    EXPECT_FLOAT_EQ(p.attackToMoveRangeRatio, 0.8f);
    EXPECT_FLOAT_EQ(p.interactionRange, 4);
    EXPECT_EQ(p.inventorySize, 30);
    // Respawn points are counted from 0, so -1 selects none.
    EXPECT_EQ(p.respawnLocation.get(), -1);
    EXPECT_EQ(p.expMultiplier.get(), 1);
}

// One faulty template and the error it must produce.
struct TemplateErrorCase {
    const char* name;
    const char* json;
    const char* field;     // the field the error names
    const char* fragment;  // part of its message
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const TemplateErrorCase& c, std::ostream* os) { *os << c.name; }

class CharacterTemplateErrorTest : public ::testing::TestWithParam<TemplateErrorCase> {};

TEST_P(CharacterTemplateErrorTest, NamesTheFieldAndTheProblem) {
    const TemplateErrorCase& c = GetParam();
    auto content = ContentWith({{"templates/characters/Broken.json", c.json}});
    ContentErrors errors = content->CheckAll();
    // One matching error is enough; the checker may report others for the same template. The field
    // is compared as a prefix, so "defaultItems[0]" also accepts an error on a member of that
    // item, while the fragment may stand anywhere in the message.
    bool found = false;
    for (const auto& e : errors)
        found = found || (e.file == "templates/characters/Broken.json" && e.field.find(c.field) == 0 &&
                          e.message.find(c.fragment) != std::string::npos);
    EXPECT_TRUE(found) << Describe(errors);
}

// Each row breaks one rule. "Toughness" does exist in the content but is a passive, so that row
// tests the kind of skill and not a failed lookup. The rows with "Pebbel" and "maxLevle" expect
// the message to contain the correct spelling. The last argument turns the case's name into the
// test's name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterTemplateErrorTest,
    ::testing::Values(
        TemplateErrorCase{"MaxLevelZero", R"({"kind": "Player", "maxLevel": 0})", "maxLevel", "at least 1"},
        TemplateErrorCase{"FreeLevels", R"({"kind": "Player", "experienceMax": {"multiplier": 0, "baseValue": 1.1}})",
                          "experienceMax", "multiplier"},
        TemplateErrorCase{"ShrinkingCurve",
                          R"({"kind": "Player", "experienceMax": {"multiplier": 100, "baseValue": 0.5}})",
                          "experienceMax", "baseValue"},
        TemplateErrorCase{"RatioAboveOne", R"({"kind": "Player", "attackToMoveRangeRatio": 1.5})",
                          "attackToMoveRangeRatio", "at most 1"},
        TemplateErrorCase{"NegativeInventory", R"({"kind": "Player", "inventorySize": -1})", "inventorySize",
                          "below 0"},
        TemplateErrorCase{
            "MoreDefaultItemsThanSlots",
            R"({"kind": "Player", "inventorySize": 1, "defaultItems": [{"item": "Pebble"}, {"item": "Helmet"}]})",
            "defaultItems", "2 items for an inventory of 1"},
        TemplateErrorCase{"DefaultItemWithoutItem", R"({"kind": "Player", "defaultItems": [{"amount": 2}]})",
                          "defaultItems[0]", "missing"},
        TemplateErrorCase{"DefaultItemOfNoAmount",
                          R"({"kind": "Player", "defaultItems": [{"item": "Pebble", "amount": 0}]})", "defaultItems[0]",
                          "at least 1"},
        TemplateErrorCase{"DefaultItemUnknown", R"({"kind": "Player", "defaultItems": [{"item": "Pebbel"}]})",
                          "defaultItems[0]", "Pebble"},
        TemplateErrorCase{"MarkThatIsNoBuff", R"({"kind": "Player", "offenderBuff": "Toughness"})", "offenderBuff",
                          "buff skill"},
        TemplateErrorCase{"MisspeltField", R"({"kind": "Player", "maxLevle": 10})", "maxLevle", "maxLevel"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm
