#pragma once
// A server world on flat ground with a few skills, an armour piece, marks and a kill quest, and helpers
// to place players and monsters.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/nav/nav_geometry.h"
#include "player_test_kinds.h"
#include "support/call_recorder.h"
#include "support/server_harness.h"
#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/player/player.h"

namespace dm::test {

// Strike: a melee hit of range 3 that needs no mana; its levels need player level 1, 2, 3, ... and 0,
// 100, 200, ... skill experience. Cleave follows Strike at level 2 and costs more. Fireball is given up
// when its target dies; Mend heals the caster and retargets it.
inline const std::map<std::string, std::string> kPlayerContent = {
    {"skills/Strike.json",
     R"({"kind": "TestStrike", "castTime": 1, "cooldown": 2, "castRange": 3, "damage": 5, "maxLevel": 5,
         "requiredLevel": {"baseValue": 1, "bonusPerLevel": 1},
         "requiredSkillExperience": {"baseValue": 0, "bonusPerLevel": 100}})"},
    {"skills/Cleave.json",
     R"({"kind": "TestStrike", "castTime": 1, "castRange": 3, "maxLevel": 3, "predecessor": "Strike",
         "predecessorLevel": 2, "requiredLevel": {"baseValue": 2, "bonusPerLevel": 2},
         "requiredSkillExperience": {"baseValue": 100, "bonusPerLevel": 50}})"},
    {"skills/Fireball.json",
     R"({"kind": "TestStrike", "castTime": 2, "castRange": 20, "damage": 50, "manaCosts": 10,
         "cancelCastIfTargetDied": true})"},
    {"skills/Mend.json", R"({"kind": "TestMend", "castTime": 1, "manaCosts": 5, "heals": 100})"},
    {"skills/Toughness.json", R"({"kind": "TestPassive", "bonusHealthMax": 50})"},
    {"skills/Offender.json", R"({"kind": "TestBuff", "buffTime": 60})"},
    {"skills/Murderer.json", R"({"kind": "TestBuff", "buffTime": 300})"},
    {"items/Helmet.json",
     R"({"kind": "TestArmor", "healthBonus": 20, "manaBonus": 10, "damageBonus": 50, "defenseBonus": 30,
         "blockChanceBonus": 0.05, "criticalChanceBonus": 0.1})"},
    {"items/Pebble.json", R"({"kind": "ScriptableItem", "maxStack": 10})"},
    {"items/Charm.json", R"({"kind": "ScriptableItem", "maxStack": 5, "itemMallPrice": 50})"},
    {"items/Pet.json", R"({"kind": "PetItem", "maxStack": 1, "summonTemplate": "Cub", "revivePrice": 25})"},
    {"templates/Cub.json", R"({"kind": "Pet", "healthMax": 80, "maxLevel": 10})"},
    {"items/Tonic.json",
     R"({"kind": "ScriptableItem", "maxStack": 20, "buyPrice": 12, "sellPrice": 3, "sellable": true})"},
    {"quests/WolfHunt.json", R"({"kind": "TestKillCounter"})"},
};

inline nav::NavGeometry FlatGround() {
    nav::NavGeometry g;
    g.surfaces.push_back({"Meadow", {{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}}});
    return g;
}

inline const ScriptableSkill& SkillNamed(const std::string& name) {
    const auto* registry = ScriptableSkill::dict();
    const ScriptableSkill* skill = registry ? registry->FindByName(name) : nullptr;
    if (!skill) throw std::runtime_error("fixture skill missing: " + name);
    return *skill;
}

inline const ScriptableItem& ItemNamed(const std::string& name) {
    const auto* registry = ScriptableItem::dict();
    const ScriptableItem* item = registry ? registry->FindByName(name) : nullptr;
    if (!item) throw std::runtime_error("fixture item missing: " + name);
    return *item;
}

// A creature with nothing but a speed and a health, to ride.
class TestMount : public Entity {
public:
    std::string UpdateServer() override { return states::kIdle; }
    void UpdateClient() override {}
    void Warp(Vector3 destination) override { agent.Warp(destination); }
    void ResetMovement() override { agent.ResetPath(); }
};

class PlayerTest : public ::testing::Test {
protected:
    explicit PlayerTest(GameWorld::Roles roles = {true, false}) : PlayerTest(kPlayerContent, roles) {}
    // Other content: `files` instead of kPlayerContent.
    PlayerTest(const std::map<std::string, std::string>& files, GameWorld::Roles roles)
        : h(PlayerTestContent(files), roles) {
        RegisterPlayerHooks();
        EXPECT_TRUE(h.LoadNavigation(FlatGround()));
        h.world.SetRemoteCalls(&calls);
    }
    ~PlayerTest() override { h.world.SetRemoteCalls(nullptr); }

    // A player with 1000 health and 100 mana at full, the marks set, and one frame run so that it is
    // online and idle. `configure` runs before it joins the world.
    template <typename P = Player>
    P& SpawnPlayer(const std::string& name, Vector3 at = {},
                   const std::type_identity_t<std::function<void(P&)>>& configure = {}) {
        auto p = std::make_unique<P>();
        p->SetName(name);
        p->_healthMax = {1000, 0};
        p->_health.Assign(1000);
        p->_manaMax = {100, 0};
        p->_mana.Assign(100);
        p->maxLevel = 50;
        p->offenderBuff = DefinitionRef<BuffSkill>("Offender");
        p->murdererBuff = DefinitionRef<BuffSkill>("Murderer");
        if (configure) configure(*p);
        auto& added = static_cast<P&>(h.world.Spawn(std::move(p), at));
        h.Step();
        return added;
    }

    // A monster that neither wanders nor aggroes, with 100 health and the given level and rewards.
    Monster& SpawnMonster(Vector3 at, int32_t level = 1, int64_t rewardExperience = 100,
                          int64_t rewardSkillExperience = 10) {
        auto m = std::make_unique<Monster>();
        m->SetName("Wolf");
        m->aggroRadius = 0;
        m->moveProbability = 0;
        m->level.Assign(level);
        m->_healthMax = {100, 0};
        m->_defense = {0, 0};
        m->rewardExperience = rewardExperience;
        m->rewardSkillExperience = rewardSkillExperience;
        auto& added = static_cast<Monster&>(h.world.Spawn(std::move(m), at));
        h.Step();
        return added;
    }

    // Adds the skill record at `level`, ready now; returns its index.
    static int32_t AddSkill(Player& p, const std::string& name, int32_t level = 1) {
        Skill skill(SkillNamed(name), p.Now());
        skill.level = level;
        p.skills.Add(skill);
        return p.skills.Count() - 1;
    }

    // Sends the player walking far away; it is moving from the next frame on.
    static void WalkAway(Player& p) { p.Navigate(p.position() + Vector3{0, 0, 50}, 0); }

    // Steps frames until `done` holds or `seconds` have passed; true when it held.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += 0.02) {
            if (done()) return true;
            h.Step();
        }
        return done();
    }

    ServerHarness h;
    test::CallRecorder calls;
};

}  // namespace dm::test
