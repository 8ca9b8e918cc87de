// The "Monster" template kind: reading its fields, the errors an author sees, and the monsters it makes.
#include <gtest/gtest.h>

#include <ostream>

#include "content/object_template.h"
#include "monster_fixture.h"
#include "world/monster/monster_template.h"

namespace dm {
namespace {

using test::MonsterTest;

// Puts each error on its own line for the message of a failed assertion.
std::string Describe(const ContentErrors& errors) {
    std::string all;
    for (const auto& e : errors) all += e.Text() + "\n";
    return all;
}

// The fixture's skills and items plus the given templates, with the monster kind registered.
std::shared_ptr<Content> ContentWith(const std::map<std::string, std::string>& templates) {
    std::map<std::string, std::string> files = test::kMonsterContent;
    // Inserting into a map keeps what is there, so a template under the path of one of the
    // fixture's files would be ignored, not replace it.
    files.insert(templates.begin(), templates.end());
    auto content = test::MonsterTestContent(files);
    // The kind must be known before a caller checks or reads the templates, as "Monster" could not
    // be resolved otherwise.
    RegisterMonsterKinds();
    return content;
}

// Fang leaves out its limits for holes and must get the defaults, while Pelt gives a minimum of 0,
// which must be kept and not be mistaken for a missing value.
const char* kGoblin = R"({
    "kind": "Monster",
    "level": 6,
    "healthMax": {"baseValue": 80, "bonusPerLevel": 10},
    "damage": 9,
    "speed": 3.5,
    "skillTemplates": ["Claw", "Bite"],
    "moveProbability": 0.2,
    "moveDistance": 6,
    "followDistance": 25,
    "attackToMoveRangeRatio": 0.5,
    "rewardExperience": 60,
    "rewardSkillExperience": 7,
    "lootGoldMin": 12,
    "lootGoldMax": 30,
    "dropChances": [
        {"item": "Fang", "probability": 0.25},
        {"item": "Pelt", "probability": 1, "minAmountHolesForUpgrade": 0, "maxAmountHolesForUpgrade": 3}
    ],
    "lootIndicator": "LootSparkle",
    "deathTime": 20,
    "respawn": false,
    "respawnTime": 45,
    "aggroRadius": 7.5
})";

TEST(MonsterTemplateTest, EveryFieldReachesTheMonsterItMakes) {
    auto content = ContentWith({{"templates/monsters/Goblin.json", kGoblin}});
    // Checking comes before the content is made current, so a mistake in the template shows as
    // readable errors and not as a failed lookup further down.
    ContentErrors errors = content->CheckAll();
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    // The registry behind dict() follows the current content, so the lookup below depends on this
    // call.
    SetCurrentContent(content);
    const auto* registry = ObjectTemplate::dict();
    ASSERT_NE(registry, nullptr);
    const ObjectTemplate* goblin = registry->FindByName("Goblin");
    // A dynamic_cast of a null pointer gives null, so this one check covers both a missing
    // template and one of the wrong kind.
    ASSERT_NE(dynamic_cast<const MonsterTemplate*>(goblin), nullptr);

    std::unique_ptr<WorldObject> object = goblin->Create();
    auto* m = dynamic_cast<Monster*>(object.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->tag(), "Monster");
    EXPECT_EQ(m->level.get(), 6);
    // The base value counts for level 1, so level 6 adds the bonus five times: 80 + 10 * 5 = 130.
    EXPECT_EQ(m->healthMax(), 80 + 10 * 5);
    // Damage is written as a bare number, which means a base value without a bonus per level, so
    // it is still 9 at level 6.
    EXPECT_EQ(m->damage(), 9);
    EXPECT_FLOAT_EQ(m->speed(), 3.5f);
    ASSERT_EQ(m->skillTemplates.size(), 2u);
    EXPECT_EQ(m->skillTemplates[0].Name(), "Claw");
    EXPECT_FLOAT_EQ(m->moveProbability, 0.2f);
    EXPECT_FLOAT_EQ(m->moveDistance, 6);
    EXPECT_FLOAT_EQ(m->followDistance, 25);
    EXPECT_FLOAT_EQ(m->attackToMoveRangeRatio, 0.5f);
    EXPECT_EQ(m->rewardExperience, 60);
    EXPECT_EQ(m->rewardSkillExperience, 7);
    EXPECT_EQ(m->lootGoldMin, 12);
    EXPECT_EQ(m->lootGoldMax, 30);
    ASSERT_EQ(m->dropChances.size(), 2u);
    EXPECT_EQ(m->dropChances[0].item.Name(), "Fang");
    EXPECT_FLOAT_EQ(m->dropChances[0].probability, 0.25f);
    EXPECT_EQ(m->dropChances[0].minAmountHolesForUpgrade, 1);  // defaults
    EXPECT_EQ(m->dropChances[0].maxAmountHolesForUpgrade, 7);
    // The 0 written in the template differs from the default of 1, so it shows that the value was
    // read.
    EXPECT_EQ(m->dropChances[1].minAmountHolesForUpgrade, 0);
    EXPECT_EQ(m->dropChances[1].maxAmountHolesForUpgrade, 3);
    EXPECT_EQ(m->lootIndicator, "LootSparkle");
    EXPECT_FLOAT_EQ(m->deathTime, 20);
    EXPECT_FALSE(m->respawn);
    EXPECT_FLOAT_EQ(m->respawnTime, 45);
    EXPECT_FLOAT_EQ(m->aggroRadius, 7.5f);
}

TEST(MonsterTemplateTest, AnEmptyTemplateGivesTheDefaults) {
    auto content = ContentWith({{"templates/monsters/Blob.json", R"({"kind": "Monster"})"}});
    ContentErrors errors = content->CheckAll();
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    SetCurrentContent(content);
    std::unique_ptr<WorldObject> object = ObjectTemplate::dict()->FindByName("Blob")->Create();
    auto& m = dynamic_cast<Monster&>(*object);
    // The expected values come from a default-constructed Monster, so the test need not change
    // when a default does. It checks that the template and the class agree.
    Monster plain;
    EXPECT_FLOAT_EQ(m.moveProbability, plain.moveProbability);
    EXPECT_FLOAT_EQ(m.followDistance, plain.followDistance);
    EXPECT_EQ(m.lootGoldMax, plain.lootGoldMax);
    EXPECT_FLOAT_EQ(m.deathTime, plain.deathTime);
    EXPECT_FLOAT_EQ(m.respawnTime, plain.respawnTime);
    EXPECT_TRUE(m.respawn);
    EXPECT_TRUE(m.dropChances.empty());
    EXPECT_EQ(m.healthMax(), 100);
}

// A template with one mistake, the field on which the error must be reported and a part of its
// text.
struct BadTemplateCase {
    const char* name;
    const char* text;
    // The full path of the field, with the index inside a list, as in dropChances[0].item.
    const char* field;
    const char* fragment;
    friend void PrintTo(const BadTemplateCase& c, std::ostream* os) { *os << c.name; }
};

class BadMonsterTemplateTest : public ::testing::TestWithParam<BadTemplateCase> {};

TEST_P(BadMonsterTemplateTest, IsReportedOnItsField) {
    const BadTemplateCase& c = GetParam();
    auto content = ContentWith({{"templates/monsters/Bad.json", c.text}});
    ContentErrors errors = content->CheckAll();
    ASSERT_FALSE(errors.empty());
    bool found = false;
    // One and the same error has to match both the field and the fragment. Other errors beside it
    // do no harm.
    for (const auto& e : errors) found = found || (e.field == c.field && e.Text().find(c.fragment) != std::string::npos);
    EXPECT_TRUE(found) << Describe(errors);
}

// The scaled values are checked at the template's own level. Block chance at level 5 is 0.6 + 4 *
// 0.125 = 1.1, over the limit of 1 although the base alone is within it. Health at level 2 is
// 2147483647 + 1, one more than a signed 32-bit number holds, so the check has to catch it before
// it could wrap to a negative value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMonsterTemplateTest,
    ::testing::Values(
        BadTemplateCase{"UnknownDropItem",
                        R"({"kind": "Monster", "dropChances": [{"item": "Fong", "probability": 1}]})",
                        "dropChances[0].item", "did you mean \"Fang\""},
        BadTemplateCase{"DropWithoutItem", R"({"kind": "Monster", "dropChances": [{"probability": 1}]})",
                        "dropChances[0].item", "is missing"},
        BadTemplateCase{"ProbabilityAboveOne",
                        R"({"kind": "Monster", "dropChances": [{"item": "Fang", "probability": 1.5}]})",
                        "dropChances[0].probability", "from 0 to 1"},
        BadTemplateCase{"HolesTheWrongWayRound",
                        R"({"kind": "Monster", "dropChances": [{"item": "Fang", "probability": 1,
                            "minAmountHolesForUpgrade": 4, "maxAmountHolesForUpgrade": 2}]})",
                        "dropChances[0].maxAmountHolesForUpgrade", "below minAmountHolesForUpgrade"},
        BadTemplateCase{"MoreHolesThanSockets",
                        R"({"kind": "Monster", "dropChances": [{"item": "Fang", "probability": 1,
                            "maxAmountHolesForUpgrade": 9}]})",
                        "dropChances[0].maxAmountHolesForUpgrade", "above 8"},
        BadTemplateCase{"MisspeltDropField",
                        R"({"kind": "Monster", "dropChances": [{"item": "Fang", "probabilty": 1}]})",
                        "dropChances[0].probabilty", ""},
        BadTemplateCase{"GoldTheWrongWayRound", R"({"kind": "Monster", "lootGoldMin": 10, "lootGoldMax": 5})",
                        "lootGoldMax", "below lootGoldMin"},
        BadTemplateCase{"NegativeDeathTime", R"({"kind": "Monster", "deathTime": -1})", "deathTime", "below 0"},
        BadTemplateCase{"BlocksMoreThanEveryHit", R"({"kind": "Monster", "level": 5,
                            "blockChance": {"baseValue": 0.6, "bonusPerLevel": 0.125}})",
                        "blockChance", "from 0 to 1 (a fraction: 0.05 is 5 %) (at level 5 it is 1.1)"},
        BadTemplateCase{"NegativeHealth", R"({"kind": "Monster", "healthMax": -10})", "healthMax",
                        "must not be below 0 (at level 1 it is -10)"},
        BadTemplateCase{"HealthBeyondTheRange", R"({"kind": "Monster", "level": 2,
                            "healthMax": {"baseValue": 2147483647, "bonusPerLevel": 1}})",
                        "healthMax", "must not be above 2147483647, the largest number the game holds"},
        BadTemplateCase{"Debts", R"({"kind": "Monster", "gold": -3})", "gold", "must be at least 0, found -3"},
        BadTemplateCase{"UnknownSkill", R"({"kind": "Monster", "skillTemplates": ["Bight"]})", "skillTemplates[0]",
                        "names no skill"},
        BadTemplateCase{"DropsThatAreNotAList", R"({"kind": "Monster", "dropChances": {"item": "Fang"}})",
                        "dropChances", "expected a list"}),
    [](const auto& info) { return std::string(info.param.name); });

// A suite of its own on the same fixture, for the template test that needs a running world and not
// just content.
class MonsterTemplateWorldTest : public MonsterTest {};

TEST_F(MonsterTemplateWorldTest, APlacedTemplateIsAStartedMonsterWithItsAggroVolume) {
    auto content = ContentWith({{"templates/monsters/Goblin.json", kGoblin}});
    ContentErrors errors = content->CheckAll();
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    // This replaces the content the fixture's harness was built with, which has no Goblin, before
    // anything is looked up.
    SetCurrentContent(content);
    WorldObject* placed = h.world.Instantiate(*ObjectTemplate::dict()->FindByName("Goblin"), {4, 0, 4});
    auto* goblin = dynamic_cast<Monster*>(placed);
    ASSERT_NE(goblin, nullptr);
    EXPECT_EQ(goblin->name(), "Goblin");
    // Checked before any frame has run: placing the template has already started the monster, with
    // the 80 + 10 * 5 of level 6 as its health.
    EXPECT_EQ(goblin->health(), 130);
    ASSERT_EQ(goblin->skills.Count(), 2);
    EXPECT_EQ(goblin->skills[1].name(), "Bite");
    // The template's aggroRadius of 7.5 is what calls for a volume; SpawnMonster, by contrast,
    // sets the radius to 0 to have none.
    EXPECT_NE(goblin->aggroArea, kNoObject);
    // Home is read after the first frame, the point at which SpawnMonster hands over its monsters
    // too.
    h.Step();
    EXPECT_FLOAT_EQ(goblin->startPosition.x, 4);
    EXPECT_FLOAT_EQ(goblin->startPosition.z, 4);
}

}  // namespace
}  // namespace dm
