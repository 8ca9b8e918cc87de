// Real monsters against real players, with the game's own damage skill: what monsters hunt, and a fight
// from the aggro volume to the hit.
#include <gtest/gtest.h>

#include "content/content_families.h"
#include "monster_fixture.h"
#include "world/player/player.h"
#include "world/skills/skill_kinds.h"

namespace dm {
namespace {

using test::TestPrey;

const std::map<std::string, std::string> kFightContent = {
    {"skills/Fangs.json",
     R"({"kind": "TargetDamageSkill", "learnDefault": true, "castTime": 0.5, "cooldown": 1, "castRange": 2,
         "damage": 3})"},
};

// The real content families and skill kinds are registered before the Content is built, so that
// "TargetDamageSkill" is the game's own kind and not one of the test kinds. The text lives in
// memory, so the test reads no files.
std::shared_ptr<Content> FightContent() {
    RegisterContentFamilies();
    RegisterSkillKinds();
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : kFightContent) source->Add(path, text);
    return std::make_shared<Content>(source);
}

class MonsterVersusPlayerTest : public ::testing::Test {
protected:
    MonsterVersusPlayerTest() : h(FightContent()) { EXPECT_TRUE(h.LoadNavigation(test::FlatGround())); }

    // Everything is set before Spawn, because the spawn itself starts the monster on the server
    // and reads the skill templates. The frame after it lets the wolf begin at its home.
    Monster& SpawnWolf(Vector3 at, float aggroRadius = 0) {
        auto m = std::make_unique<Monster>();
        m->SetName("Wolf");
        m->moveProbability = 0;
        m->aggroRadius = aggroRadius;
        m->_damage = {10, 0};
        m->skillTemplates = {DefinitionRef<ScriptableSkill>("Fangs")};
        auto& added = static_cast<Monster&>(h.world.Spawn(std::move(m), at));
        h.Step();
        return added;
    }

    // Health is assigned straight to the field before the spawn, with the maximum raised to the
    // same 1000, so that a bite shows as health below 1000.
    Player& SpawnPlayer(Vector3 at) {
        auto p = std::make_unique<Player>();
        p->SetName("Ayla");
        p->_healthMax = {1000, 0};
        p->_health.Assign(1000);
        auto& added = static_cast<Player&>(h.world.Spawn(std::move(p), at));
        h.Step();
        return added;
    }

    test::ServerHarness h;
};

TEST_F(MonsterVersusPlayerTest, MonstersHuntPlayersButNotMonstersOrOtherEntities) {
    Monster& wolf = SpawnWolf({});
    Player& player = SpawnPlayer({2, 0, 0});
    Monster& otherWolf = SpawnWolf({0, 0, 2});
    // The plain entity is alive and as near as the player, so its refusal comes from what it is,
    // not from health or distance.
    TestPrey& plain = h.Spawn<TestPrey>({-2, 0, 0});
    plain._healthMax = {100, 0};
    plain.SetHealth(100);
    EXPECT_TRUE(wolf.CanAttack(player));
    EXPECT_FALSE(wolf.CanAttack(otherWolf));
    EXPECT_FALSE(wolf.CanAttack(plain));
    // Nothing but the flag changes between the two checks on this player.
    player.inSafeZone = true;
    EXPECT_FALSE(wolf.CanAttack(player));
}

// At 15 the player is well outside the aggro radius of 5, which the null target after two frames
// confirms. The target can then come from the damage alone.
TEST_F(MonsterVersusPlayerTest, APlayerHittingFromAfarBecomesTheTarget) {
    Monster& wolf = SpawnWolf({}, 5);
    Player& player = SpawnPlayer({0, 0, 15});
    h.Step(2);
    ASSERT_EQ(wolf.target(), nullptr);
    player.DealDamageAt(wolf, 20);
    EXPECT_EQ(wolf.target(), &player);
}

TEST_F(MonsterVersusPlayerTest, APlayerWalkingIntoTheVolumeIsChasedAndBitten) {
    Monster& wolf = SpawnWolf({}, 8);
    Player& player = SpawnPlayer({0, 0, 15});
    h.Step(5);
    ASSERT_EQ(wolf.target(), nullptr);
    // A distance of 6 lies inside the radius of 8 but outside the cast range of 2, so the wolf has
    // to notice the player, walk and then cast.
    player.Warp({0, 0, 6});
    bool bitten = false;
    for (int frame = 0; frame < 300 && !bitten; ++frame) {
        h.Step();
        bitten = player.health() < 1000;
    }
    ASSERT_TRUE(bitten);
    EXPECT_EQ(wolf.target(), &player);
    EXPECT_EQ(wolf.lastSkill, 0);
    EXPECT_LE(wolf.ClosestDistance(player), 2.0f);
}

}  // namespace
}  // namespace dm
