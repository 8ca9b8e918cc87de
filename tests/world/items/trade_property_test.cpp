// Long seeded runs of random trade and bag commands of two players, many with bad arguments, with
// cancels, deaths and disconnects (the player leaves and comes back with what it carried): after every
// step the units of every item and the gold of both together are what they were.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/random.h"
#include "trade_fixture.h"

namespace dm {
namespace {

using namespace test;

// What a character carries, as its save would keep it.
struct Carried {
    std::vector<ItemSlot> inventory, equipment;
    int64_t gold = 0;
};

class TradePropertyTest : public TradeTest {
protected:
    static void Count(const Player& p, std::map<int32_t, int64_t>& units, int64_t& gold) {
        for (const ItemSlot& slot : p.inventory)
            if (slot.amount > 0) units[slot.item.hash] += slot.amount;
        for (const ItemSlot& slot : p.equipment)
            if (slot.amount > 0) units[slot.item.hash] += slot.amount;
        gold += p.gold();
    }

    Player& Return(const std::string& name, Vector3 at, const Carried& carried) {
        return SpawnPlayer(at, 0, [&](Player& p) {
            p.SetName(name);
            for (const ItemSlot& slot : carried.inventory) p.inventory.Add(slot);
            p.SetGold(carried.gold);
        });
    }
};

TEST_F(TradePropertyTest, TradesNeitherMakeNorLoseItemsOrGold) {
    Player* players[2] = {&SpawnNamed("Ada", {0, 0, 0}, 6), &SpawnNamed("Bob", {1, 0, 0}, 6)};
    Fill(*players[0], {{"Gem", 7}, {"Wood", 12}, {"Cloak", 1}, {"Relic", 1}});
    Fill(*players[1], {{"Gem", 3}, {"Iron", 4}, {"Sword", 1}});
    players[0]->SetGold(500);
    players[1]->SetGold(80);
    std::map<int32_t, int64_t> expected;
    int64_t expectedGold = 0;
    for (Player* p : players) Count(*p, expected, expectedGold);

    Random random(20270103);
    auto index = [&](int32_t size) { return random.Range(-2, size + 2); };
    int exchanges = 0;
    h.world.SetSaveTogether([&](const std::vector<Player*>&, std::function<void()> saved) {
        ++exchanges;
        saved();
    });
    for (int step = 0; step < 6000; ++step) {
        const int who = random.Range(0, 2);
        Player& me = *players[who];
        Player& other = *players[1 - who];
        const int32_t bag = me.inventory.Count();
        switch (random.Range(0, 17)) {
            case 0:
                me.SetTarget(&other);
                me.CmdTradeRequestSend();
                break;
            case 1:
                me.CmdTradeRequestAccept();
                break;
            case 2:
                me.CmdTradeRequestDecline();
                break;
            case 3:
                if (random.Range(0, 8) == 0) me.CmdTradeCancel();
                break;
            case 4:
                me.CmdTradeOfferLock();
                break;
            case 5:
                me.CmdTradeOfferGold(random.Range(int64_t{-20}, me.gold() + 20));
                break;
            case 6:
            case 7:
                me.CmdTradeOfferItem(index(bag), random.Range(-1, Player::kTradeOfferSlots + 1));
                break;
            case 8:
                me.CmdTradeOfferItemClear(random.Range(-1, Player::kTradeOfferSlots + 1));
                break;
            case 9:
            case 10:
                me.CmdTradeOfferAccept();
                break;
            case 11:
                me.CmdSwapInventoryInventory(index(bag), index(bag));
                break;
            case 12:
                me.CmdInventorySplit(index(bag), index(bag));
                break;
            case 13:
                me.CmdInventoryMerge(index(bag), index(bag));
                break;
            case 14:
                me.CmdSwapInventoryEquip(index(bag), index(me.equipment.Count()));
                break;
            case 15:
                if (random.Range(0, 20) == 0) {
                    // Leaves with what it carries, in the middle of whatever it was doing, and comes back.
                    Carried carried{{me.inventory.begin(), me.inventory.end()},
                                    {me.equipment.begin(), me.equipment.end()},
                                    me.gold()};
                    const std::string name = me.name();
                    const Vector3 at = me.position();
                    h.objects.Destroy(me.id());
                    Step();
                    Player& back = Return(name, at, carried);
                    for (size_t i = 0; i < carried.equipment.size(); ++i)
                        back.equipment.Set(int32_t(i), carried.equipment[i]);
                    players[who] = &back;
                }
                break;
            case 16:
                if (random.Range(0, 20) == 0) {
                    // Dies in the middle of whatever it was doing, and respawns where it stood.
                    const Vector3 at = me.position();
                    me.SetHealth(0);
                    Step();
                    me.CmdRespawn();
                    Step();
                    me.Warp(at);
                }
                break;
        }
        if (random.Range(0, 4) == 0) Step();
        std::map<int32_t, int64_t> units;
        int64_t gold = 0;
        for (Player* p : players) Count(*p, units, gold);
        ASSERT_EQ(units, expected) << "after step " << step;
        ASSERT_EQ(gold, expectedGold) << "after step " << step;
    }
    // The run is worth something only if trades went through.
    EXPECT_GT(exchanges, 20);
    h.world.SetSaveTogether(nullptr);
}

}  // namespace
}  // namespace dm
