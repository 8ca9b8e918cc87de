/*
 * Checks when a shot needs ammunition and when it uses some up, which are separate questions. A
 * table of equipment layouts runs the ammunition test, the self checks of a bow skill and of an
 * unlimited skill, and then one unlimited shot. Two single tests follow a last arrow from the bow
 * to the hit, and a skill that has no projectile to launch. Skills are applied directly, without
 * going through a cast, so each test makes the checks it needs itself.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "skill_test_world.h"
#include "world/skills/ammunition.h"
#include "world/skills/projectile_skill_effect.h"

namespace dm {
namespace {

using namespace test;

struct AmmoCase {
    const char* name;
    // The position in the list becomes the equipment slot, so a case also fixes the order of the
    // items.
    std::vector<std::pair<const char*, int32_t>> equipment;  // item and amount per slot
    bool hasAmmunition;
    bool canShoot;        // "Shoot": needs a bow and its arrows
    bool canShootMagic;   // "MagicShot": unlimited, any weapon or none
    int32_t arrowsAfter;  // in the slot that held arrows, after one MagicShot; -1 when there is none
};

class AmmunitionTest : public ::testing::TestWithParam<AmmoCase> {
protected:
    SkillWorld w;
};

TEST_P(AmmunitionTest, IsNeededUnlessUnlimitedAndUsedUpEitherWay) {
    const AmmoCase& c = GetParam();
    Player& archer = w.Make<Player>({0, 0, 0});
    Monster& target = w.MakeMonster({5, 0, 0});
    // Apply has to have a target to send the projectile to.
    archer.SetTarget(&target);
    int32_t arrowSlot = -1;
    for (size_t i = 0; i < c.equipment.size(); ++i) {
        w.Equip(archer, static_cast<int32_t>(i), c.equipment[i].first, c.equipment[i].second);
        if (std::string(c.equipment[i].first) == "Arrow") arrowSlot = static_cast<int32_t>(i);
    }

    EXPECT_EQ(HasAmmunition(archer), c.hasAmmunition);
    EXPECT_EQ(SkillNamed("Shoot").CheckSelf(archer, 1), c.canShoot);
    const ScriptableSkill& magic = SkillNamed("MagicShot");
    EXPECT_EQ(magic.CheckSelf(archer, 1), c.canShootMagic);

    // An unlimited skill can do without arrows but still takes one when the equipped weapon uses
    // them: Bow with 5 arrows leaves 4, while Staff with 5 arrows leaves 5.
    magic.Apply(archer, 1);
    EXPECT_EQ(w.Effects<ProjectileSkillEffect>().size(), 1u);
    if (arrowSlot != -1) {
        EXPECT_EQ(archer.equipment[arrowSlot].amount, c.arrowsAfter);
    }
}

// ArrowsBeforeTheBow shows that slot order does not matter. The staff case separates the two
// checks: a weapon that needs no ammunition passes HasAmmunition, yet Shoot refuses it because it
// requires the category WeaponBow.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmmunitionTest,
    ::testing::Values(AmmoCase{"NoWeapon", {}, false, false, true, -1},
                      AmmoCase{"BowWithoutArrows", {{"Bow", 1}}, false, false, true, -1},
                      AmmoCase{"BowWithArrows", {{"Bow", 1}, {"Arrow", 5}}, true, true, true, 4},
                      AmmoCase{"ArrowsBeforeTheBow", {{"Arrow", 5}, {"Bow", 1}}, true, true, true, 4},
                      AmmoCase{"AnEmptiedArrowSlot", {{"Bow", 1}, {"Arrow", 0}}, false, false, true, 0},
                      AmmoCase{"ArrowsWithoutBow", {{"Arrow", 5}}, false, false, true, 5},
                      AmmoCase{"AWeaponThatNeedsNone", {{"Staff", 1}, {"Arrow", 5}}, true, false, true, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ammunition, TheLastArrowEmptiesItsSlotAndThenTheBowCannotShoot) {
    SkillWorld w;
    Player& archer = w.Make<Player>({0, 0, 0});
    Monster& target = w.MakeMonster({5, 0, 0});
    archer.SetTarget(&target);
    w.Equip(archer, 0, "Bow");
    w.Equip(archer, 1, "Arrow", 1);
    const ScriptableSkill& shoot = SkillNamed("Shoot");
    ASSERT_TRUE(shoot.CheckSelf(archer, 1));
    ASSERT_TRUE(shoot.CheckTarget(archer));

    shoot.Apply(archer, 1);

    // The slot stays in the list with amount 0, and that amount is what makes the next self check
    // fail.
    EXPECT_EQ(archer.equipment[1].amount, 0);
    EXPECT_FALSE(shoot.CheckSelf(archer, 1));
    // The shot itself flies: no direct hit, one when it arrives.
    EXPECT_TRUE(w.Hits().empty());
    // ArrowFlight moves at speed 10 and the monster stands 5 away, so about half a second is
    // enough.
    w.harness.StepFor(1);
    ASSERT_EQ(w.Hits().size(), 1u);
    // The archer's prepared damage of 20 plus the skill's 4, recorded before defense.
    EXPECT_EQ(w.Hits()[0].amount, 20 + 4);
}

TEST(Ammunition, AShotWithoutProjectileIsLoggedAfterTheArrowIsUsed) {
    SkillWorld w;
    Player& archer = w.Make<Player>({0, 0, 0});
    Monster& target = w.MakeMonster({5, 0, 0});
    archer.SetTarget(&target);
    w.Equip(archer, 0, "Bow");
    w.Equip(archer, 1, "Arrow", 3);
    log::LogCapture capture;

    // Misfire's definition names no projectile. The arrow is spent before that is noticed, so 3
    // become 2 although nothing flies.
    SkillNamed("Misfire").Apply(archer, 1);

    EXPECT_EQ(archer.equipment[1].amount, 2);
    EXPECT_TRUE(capture.Contains("Misfire: missing projectile"));
    EXPECT_TRUE(w.Effects<ProjectileSkillEffect>().empty());
    EXPECT_TRUE(w.Hits().empty());
}

}  // namespace
}  // namespace dm
