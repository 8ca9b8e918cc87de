// The skills and effect templates that ship in data/: they load cleanly, every class has what it needs,
// and no tooltip shows a token that nothing fills.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "skill_test_world.h"
#include "support/temp_dir.h"
#include "world/skills/damage_skill.h"
#include "world/skills/heal_skill.h"
#include "world/skills/target_projectile_skill.h"

namespace dm {
namespace {

using namespace test;
namespace fs = std::filesystem;

// The files of data/skills and data/templates/effects, by their path below data/.
std::map<std::string, std::string> ShippedFiles() {
    // The map sorts by path, so the files are added to the content in the same order on each run,
    // whatever order the directory is read in.
    std::map<std::string, std::string> files;
    fs::path data = SourceDir() / "data";
    for (const char* folder : {"skills", "templates/effects"}) {
        // A missing folder throws here, so the suite cannot pass on an empty set of files.
        for (const auto& entry : fs::recursive_directory_iterator(data / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // generic_string writes forward slashes on each platform, which the "skills/Warrior/"
            // prefix test in SkillsOf depends on.
            files[fs::relative(entry.path(), data).generic_string()] = text.str();
        }
    }
    return files;
}

class ShippedSkillsTest : public ::testing::Test {
protected:
    // Reading and parsing happen once for the whole suite; the tests share the result and do not
    // change it.
    static void SetUpTestSuite() { content_ = SkillTestContent(ShippedFiles()); }
    // Set again before each test, because dict() reads the current content and other tests put
    // their own in its place.
    void SetUp() override { SetCurrentContent(content_); }

    // The skills of one class folder ("Warrior"), in file order.
    std::vector<const ScriptableSkill*> SkillsOf(const std::string& folder) {
        // The pointers belong to the registry of the current content. The slash after the folder
        // name keeps a folder whose name merely begins the same from matching.
        std::vector<const ScriptableSkill*> found;
        for (const auto& skill : ScriptableSkill::dict()->All())
            if (skill->File().starts_with("skills/" + folder + "/")) found.push_back(skill.get());
        return found;
    }

    static inline std::shared_ptr<Content> content_;
};

TEST_F(ShippedSkillsTest, LoadWithoutErrors) {
    ContentErrors errors = content_->CheckAll();
    // Each error becomes its own failure with its text, so one run shows them all.
    for (const auto& e : errors) ADD_FAILURE() << e.Text();
    EXPECT_NE(ScriptableSkill::dict(), nullptr);
}

TEST_F(ShippedSkillsTest, EveryClassHasADefaultAttackAndMore) {
    for (const char* folder : {"Warrior", "Archer", "Mage"}) {
        SCOPED_TRACE(folder);
        auto skills = SkillsOf(folder);
        // The tallies overlap: a skill counts in each group whose test it passes, so a default
        // attack can also be one of the damage skills.
        int defaults = 0, passives = 0, damage = 0, support = 0, projectiles = 0;
        for (const ScriptableSkill* s : skills) {
            // The default attack must be free and quick at level 1, so that a new character can
            // use it at once. If a class has none, this block is skipped and the count below fails
            // instead.
            if (s->learnDefault) {
                ++defaults;
                EXPECT_EQ(s->Name(), std::string(folder) + "Attack");
                EXPECT_EQ(s->manaCosts.Get(1), 0);
                EXPECT_LE(s->castTime.Get(1), 1.0f);
            }
            if (s->IsPassive()) ++passives;
            if (dynamic_cast<const DamageSkill*>(s)) ++damage;
            if (dynamic_cast<const HealSkill*>(s) || dynamic_cast<const BuffSkill*>(s)) ++support;
            if (dynamic_cast<const TargetProjectileSkill*>(s)) ++projectiles;
        }
        EXPECT_EQ(defaults, 1);
        EXPECT_GE(skills.size(), 4u);
        EXPECT_GE(passives, 1);
        EXPECT_GE(damage, 2);
        EXPECT_GE(support, 1);
        // The warrior fights at close range and may do without a projectile skill.
        if (std::string(folder) != "Warrior") {
            EXPECT_GE(projectiles, 1);
        }
    }
}

TEST_F(ShippedSkillsTest, DefaultAttacksFitTheirClass) {
    EXPECT_LE(SkillNamed("WarriorAttack").castRange.Get(1), 3.0f);
    EXPECT_GE(SkillNamed("ArcherAttack").castRange.Get(1), 8.0f);
    EXPECT_GE(SkillNamed("MageAttack").castRange.Get(1), 8.0f);
}

TEST_F(ShippedSkillsTest, OffenderAndMurdererAreBuffsOfTheirOwn) {
    // SkillAs throws if the skill is missing or is no BuffSkill, so these lookups are checks as
    // well.
    const auto& offender = SkillAs<BuffSkill>("Offender");
    const auto& murderer = SkillAs<BuffSkill>("Murderer");
    EXPECT_GT(murderer.buffTime.Get(1), offender.buffTime.Get(1));
    EXPECT_GT(offender.buffTime.Get(1), 0.0f);
}

TEST_F(ShippedSkillsTest, TooltipsLeaveNoTokenUnfilled) {
    for (const auto& skill : ScriptableSkill::dict()->All()) {
        // The first and last level stand for the range between them.
        for (int32_t level : {1, skill->maxLevel}) {
            std::string tip = skill->ToolTip(level, true);
            EXPECT_FALSE(tip.empty()) << skill->Name();
            // A token that the skill's kind does not know is left in the text as written, so a
            // remaining brace reveals it.
            EXPECT_EQ(tip.find('{'), std::string::npos) << skill->Name() << " at level " << level << ": " << tip;
        }
    }
}

}  // namespace
}  // namespace dm
