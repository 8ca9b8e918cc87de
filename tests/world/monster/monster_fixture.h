#pragma once
// A server world on flat ground with a few skills and items, and helpers to place monsters and prey.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/nav/nav_geometry.h"
#include "monster_test_kinds.h"
#include "support/server_harness.h"
#include "world/game_world.h"
#include "world/monster/monster.h"

namespace dm::test {

// Bite and Claw: melee hits of range 2; Howl: costs more mana than a monster of 100 has.
inline const std::map<std::string, std::string> kMonsterContent = {
    {"skills/Bite.json",
     R"({"kind": "TestRangedHit", "learnDefault": true, "castTime": 0.5, "cooldown": 1, "castRange": 2,
         "damage": 5, "cancelCastIfTargetDied": true})"},
    {"skills/Claw.json",
     R"({"kind": "TestRangedHit", "learnDefault": true, "castTime": 0.5, "cooldown": 1, "castRange": 2,
         "damage": 9})"},
    {"skills/Howl.json",
     R"({"kind": "TestRangedHit", "learnDefault": true, "castTime": 0.5, "castRange": 2, "manaCosts": 500})"},
    {"items/Fang.json", R"({"kind": "ScriptableItem", "maxStack": 10})"},
    {"items/Pelt.json", R"({"kind": "ScriptableItem", "maxStack": 5})"},
};

inline nav::NavGeometry FlatGround() {
    nav::NavGeometry g;
    g.surfaces.push_back({"RiverPlainsTerrain", {{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}}});
    return g;
}

class MonsterTest : public ::testing::Test {
public:
    explicit MonsterTest(GameWorld::Roles roles = {true, false}) : h(MonsterTestContent(kMonsterContent), roles) {
        EXPECT_TRUE(h.LoadNavigation(FlatGround()));
    }

    // A monster named "Wolf" with the skill Bite, no aggro volume and no random walks unless `configure`
    // says otherwise; one frame has run, so it stands at home.
    TestMonster& SpawnMonster(Vector3 at = {}, const std::function<void(TestMonster&)>& configure = {}) {
        auto m = std::make_unique<TestMonster>();
        m->SetName("Wolf");
        m->aggroRadius = 0;
        m->moveProbability = 0;
        m->skillTemplates = {DefinitionRef<ScriptableSkill>("Bite")};
        if (configure) configure(*m);
        auto& added = static_cast<TestMonster&>(h.world.Spawn(std::move(m), at));
        h.Step();
        return added;
    }

    template <typename Prey = TestPrey>
    Prey& SpawnPrey(Vector3 at, int32_t health = 1000) {
        Prey& p = h.Spawn<Prey>(at);
        p._healthMax = {health, 0};
        p.SetHealth(health);
        return p;
    }

    // A safe-zone volume: a box of half size `half` on the ground around `center`.
    WorldObject& SafeZone(Vector3 center, float half) {
        WorldObject* zone = h.objects.Add(std::make_unique<WorldObject>("TownSquare", "SafeZone"));
        h.world.physics().Add(physics::ColliderDesc::Box(zone->id(), {0, 1, 0}, {half, 2, half}).AsTrigger());
        h.world.physics().SetPose(zone->id(), center);
        return *zone;
    }

    // Steps frames until `done` holds or `seconds` have passed; true when it held.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += 0.02) {
            if (done()) return true;
            h.Step();
        }
        return done();
    }

    ServerHarness h;
};

}  // namespace dm::test
