#pragma once
// A server world on flat ground with one quest of every kind, a chain of two, a quest for high levels,
// fillers for the active limit, and helpers to give, kill and hand in.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/content_families.h"
#include "support/server_harness.h"
#include "world/character_template.h"
#include "world/game_world.h"
#include "world/items/item_kinds.h"
#include "world/monster/monster.h"
#include "world/monster/monster_template.h"
#include "world/player/player.h"
#include "world/quest_offer.h"
#include "world/quests/quest_kinds.h"

namespace dm::test {

// Hunt: 3 Wolves for 50 gold and 40 experience. Pack: Wolves counted up to 2 + 1, fulfilled at 3.
// Stones: 5 Pebbles (stack 10) for a Relic (stack 1) and 10 gold. Shrine: reach the volume named
// "Shrine". Sequel follows Hunt; Elder needs level 20. Filler0 ... Filler10 are plain location quests.
inline std::map<std::string, std::string> QuestFixtureFiles() {
    std::map<std::string, std::string> files = {
        {"items/Pebble.json", R"({"kind": "ScriptableItem", "maxStack": 10})"},
        {"items/Relic.json", R"({"kind": "ScriptableItem", "maxStack": 1})"},
        {"templates/Wolf.json", R"({"kind": "Monster", "aggroRadius": 0, "moveProbability": 0})"},
        {"templates/Bear.json", R"({"kind": "Monster", "aggroRadius": 0, "moveProbability": 0})"},
        {"quests/Hunt.json", R"({"kind": "KillQuest", "killTarget": "Wolf", "killAmount": 3, "rewardGold": 50,
            "rewardExperience": 40, "toolTip": "{NAME}: {KILLED}/{KILLAMOUNT} {KILLTARGET} {STATUS}"})"},
        {"quests/Pack.json", R"({"kind": "MultiKillQuest", "killTarget": "Wolf", "killAmount": 3,
            "killTarget1": "Wolf", "killAmount1": 2, "killTarget2": "Bear", "killAmount2": 1})"},
        {"quests/Stones.json", R"({"kind": "GatherQuest", "gatherItem": "Pebble", "gatherAmount": 5,
            "rewardItem": "Relic", "rewardGold": 10,
            "toolTip": "{GATHERED}/{GATHERAMOUNT} {GATHERITEM} for {REWARDITEM}{STATUS}"})"},
        {"quests/Shrine.json", R"({"kind": "LocationQuest", "toolTip": "{NAME} {LOCATIONSTATUS}"})"},
        {"quests/Sequel.json", R"({"kind": "KillQuest", "killTarget": "Bear", "predecessor": "Hunt"})"},
        {"quests/Elder.json", R"({"kind": "LocationQuest", "requiredLevel": 20})"},
    };
    for (int i = 0; i <= 10; ++i)
        files["quests/Filler" + std::to_string(i) + ".json"] = R"({"kind": "LocationQuest"})";
    return files;
}

inline std::shared_ptr<Content> QuestTestContent() {
    RegisterContentFamilies();
    RegisterItemKinds();
    RegisterMonsterKinds();
    RegisterPlayerKinds();
    RegisterQuestKinds();
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : QuestFixtureFiles()) source->Add(path, text);
    return std::make_shared<Content>(source);
}

inline nav::NavGeometry QuestGround() {
    nav::NavGeometry g;
    g.surfaces.push_back({"Meadow", {{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}}});
    return g;
}

inline const ScriptableQuest& QuestNamed(const std::string& name) {
    const auto* registry = ScriptableQuest::dict();
    const ScriptableQuest* quest = registry ? registry->FindByName(name) : nullptr;
    if (!quest) throw std::runtime_error("fixture quest missing: " + name);
    return *quest;
}

inline Item ItemCalled(const std::string& name) { return Item(*ScriptableItem::dict()->FindByName(name)); }

class QuestsTest : public ::testing::Test {
protected:
    QuestsTest() : h(QuestTestContent()) { EXPECT_TRUE(h.LoadNavigation(QuestGround())); }

    // An idle level-5 player with `bagSize` empty slots, online after one frame.
    Player& SpawnPlayer(Vector3 at = {}, int32_t bagSize = 6) {
        auto p = std::make_unique<Player>();
        p->SetName("Ada");
        p->level.Assign(5);
        p->maxLevel = 50;
        p->_healthMax = {1000, 0};
        p->_health.Assign(1000);
        for (int32_t i = 0; i < bagSize; ++i) p->inventory.Add(ItemSlot{});
        auto& added = static_cast<Player&>(h.world.Spawn(std::move(p), at));
        h.Step();
        return added;
    }

    // A still monster named after its kind, with 100 health.
    Monster& SpawnMonster(const std::string& kind, Vector3 at) {
        auto m = std::make_unique<Monster>();
        m->SetName(kind);
        m->aggroRadius = 0;
        m->moveProbability = 0;
        m->respawn = false;
        m->_healthMax = {100, 0};
        m->_defense = {0, 0};
        auto& added = static_cast<Monster&>(h.world.Spawn(std::move(m), at));
        h.Step();
        return added;
    }

    // The player's hit kills a fresh monster of that kind beside it.
    void Kill(Player& p, const std::string& kind) {
        Monster& m = SpawnMonster(kind, p.position() + Vector3{2, 0, 0});
        p.DealDamageAt(m, 100000);
        ASSERT_EQ(m.health(), 0) << kind << " survived";
        h.Step();
    }

public:
    // Adds the quest record as the player holds it.
    static void Give(Player& p, const std::string& name, bool completed = false, int32_t progress = 0) {
        Quest quest(QuestNamed(name));
        quest.completed = completed;
        quest.progress = progress;
        p.quests.Add(quest);
    }

    static int32_t Progress(const Player& p, const std::string& name) {
        const int32_t i = p.GetQuestIndexByName(name);
        return i < 0 ? -1 : p.quests[i].progress;
    }

protected:
    ServerHarness h;
};

}  // namespace dm::test
