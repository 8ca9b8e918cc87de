#pragma once
// A server world on flat ground with items of every kind, two cooldown buffs, two monster templates for
// scrolls, and helpers to fill a player's slots and to see whether a command sent anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/item_records.h"
#include "support/call_recorder.h"
#include "support/server_harness.h"
#include "support/still_entity.h"
#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/player/player.h"

namespace dm::test {

// Pebble (stack 10) and Herb (stack 20) are destroyable materials, Relic (stack 1) is not. Sword, Bow
// and Helmet are equipment; HeavySword needs level 11; Ring fits either ring slot of RingSlots(); Arrow
// is the bow's ammunition. The health potions and the Elixir share PotionCooldown (which adds 20 to the
// maximum health), the mana potion has its own; the Tonic drains. Blessing is a helmet with the potions'
// cooldown.
// WolfCall calls three Wolves within 5 m, one Bear on the spot, and skips an entry without a monster;
// they stay 30 seconds at most. WolfHorde calls forty Wolves within 5 m for the default lifetime.
const std::map<std::string, std::string>& ItemFixtureFiles();

// In-memory content of `files` with the content families, the item, skill, monster and character kinds
// and the test kind "TestChime" (a usable item that counts its OnUsed calls).
std::shared_ptr<Content> ItemTestContent(const std::map<std::string, std::string>& files);

// How often a TestChime's OnUsed ran, and on whom, since the last reset.
std::vector<std::string>& ChimesHeard();

// A creature with health and nothing else: a pet stand-in, an NPC stand-in, a summoned object.
using TestCreature = StillEntity;

const ScriptableItem& ItemNamed(const std::string& name);
// A slot of `amount` units of the named item.
ItemSlot SlotOf(const std::string& name, int32_t amount);

// Equipment slots Weapon, Ring, Ring, Ammo, and one for show that takes nothing.
std::vector<EquipmentInfo> RingSlots();

class ItemsTest : public ::testing::Test {
protected:
    explicit ItemsTest(GameWorld::Roles roles = {true, false});
    // The same world with other content: ItemFixtureFiles() plus `extraFiles`.
    ItemsTest(const std::map<std::string, std::string>& extraFiles, GameWorld::Roles roles);
    ~ItemsTest() override;

    // An idle player at level 10 with 1000 health and 100 mana at full, no recovery, `bagSize` empty
    // inventory slots and one empty equipment slot per equipmentInfo entry (the default eight unless
    // `configure` sets others). `configure` runs before it joins the world.
    Player& SpawnPlayer(Vector3 at = {}, int32_t bagSize = 6, const std::function<void(Player&)>& configure = {});
    // A monster that died at `at` and left `gold` and the given loot slots.
    Monster& SpawnCorpse(Vector3 at, int64_t gold, const std::vector<ItemSlot>& loot = {});
    TestCreature& SpawnCreature(Vector3 at);

    // Writes the slots into the bag from index 0 on (an empty name leaves that slot empty).
    static void Fill(Player& p, const std::vector<std::pair<std::string, int32_t>>& slots);
    // The amounts of the bag's slots, 0 for empty ones.
    static std::vector<int32_t> Amounts(const Player& p);
    // The item names of the bag's slots, "" for empty ones.
    static std::vector<std::string> Names(const SyncList<ItemSlot>& slots);

    // Forgets what the player's lists and fields would send, so that Silent() tells whether anything
    // since wanted sending.
    void Hush(Player& p);
    ::testing::AssertionResult Silent(const Player& p) const;

    ServerHarness h;
    test::CallRecorder calls;
};

}  // namespace dm::test
