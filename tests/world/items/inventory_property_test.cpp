// A long seeded run of random inventory commands, many of them with bad arguments: no command makes or
// loses a unit of any item except by the rules (adds and removes that say so, a destroyed item replacing
// the trash), and no slot ever holds more than its item's stack limit.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/random.h"
#include "items_fixture.h"

namespace dm {
namespace {

using namespace test;

class InventoryPropertyTest : public ItemsTest {
protected:
    // Units of every item over the bag, the equipment, the trash and the corpse's loot.
    std::map<int32_t, int64_t> Units(const Player& p, const Monster& corpse) const {
        std::map<int32_t, int64_t> units;
        auto count = [&](const ItemSlot& slot) {
            if (slot.amount > 0) units[slot.item.hash] += slot.amount;
        };
        for (const ItemSlot& slot : p.inventory) count(slot);
        for (const ItemSlot& slot : p.equipment) count(slot);
        for (const ItemSlot& slot : corpse.inventory) count(slot);
        count(p.trash.get());
        return units;
    }

    static ::testing::AssertionResult WithinStackLimits(const SyncList<ItemSlot>& slots, const char* list) {
        for (int32_t i = 0; i < slots.Count(); ++i)
            if (slots[i].amount > 0 && slots[i].amount > slots[i].item.maxStack())
                return ::testing::AssertionFailure()
                       << list << "[" << i << "] holds " << slots[i].amount << " " << slots[i].item.name();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(InventoryPropertyTest, CommandsNeitherMakeNorLoseUnits) {
    Player& p = SpawnPlayer({}, 8, [](Player& p) { p.equipmentInfo = RingSlots(); });
    Monster& corpse = SpawnCorpse({1, 0, 0}, 0);
    p.SetTarget(&corpse);
    Fill(p, {{"Pebble", 7}, {"Herb", 20}, {"Sword", 1}, {"Arrow", 33}, {"Relic", 1}, {"Ring", 1}});
    const char* names[] = {"Pebble", "Herb", "Sword", "Arrow", "Relic", "Ring", "Bow"};
    Random random(20260101);
    auto index = [&](int32_t size) { return random.Range(-2, size + 2); };  // some out of range
    auto amount = [&] { return random.Range(-3, 40); };

    std::map<int32_t, int64_t> expected = Units(p, corpse);
    for (int step = 0; step < 20000; ++step) {
        const int32_t bag = p.inventory.Count(), worn = p.equipment.Count();
        const int choice = random.Range(0, 11);
        Item item(ItemNamed(names[random.Range(0, 7)]));
        switch (choice) {
            case 0:
                p.CmdSwapInventoryInventory(index(bag), index(bag));
                break;
            case 1:
                p.CmdInventorySplit(index(bag), index(bag));
                break;
            case 2:
                p.CmdInventoryMerge(index(bag), index(bag));
                break;
            case 3: {
                const int32_t i = index(bag);
                const ItemSlot lost = p.trash.get();
                const bool held = p.inventory.ValidIndex(i) && p.inventory[i].amount > 0;
                p.CmdSwapInventoryTrash(i);
                // Destroying replaces the trash: what it held is gone by the rules.
                if (held && p.inventory[i].amount == 0 && lost.amount > 0) expected[lost.item.hash] -= lost.amount;
                break;
            }
            case 4:
                p.CmdSwapTrashInventory(index(bag));
                break;
            case 5:
                p.CmdSwapInventoryEquip(index(bag), index(worn));
                break;
            case 6:
                p.CmdUseInventoryItem(index(bag));
                break;  // only equipment here: using moves it
            case 7: {
                int32_t n = amount();
                if (p.InventoryAdd(item, n)) expected[item.hash] += n;
                break;
            }
            case 8: {
                int32_t n = amount();
                int64_t held = p.InventoryCount(item);
                bool removed = p.InventoryRemove(item, n);
                // A refused negative amount takes nothing; a short one takes everything there was.
                if (n >= 0) expected[item.hash] -= removed ? n : held;
                break;
            }
            case 9: {
                // New loot appears on the corpse from outside: count it in.
                int32_t slot = random.Range(0, 3);
                while (corpse.inventory.Count() <= slot) corpse.inventory.Add(ItemSlot{});
                int32_t n = random.Range(1, item.maxStack() + 1);
                if (corpse.inventory[slot].amount > 0)
                    expected[corpse.inventory[slot].item.hash] -= corpse.inventory[slot].amount;
                corpse.inventory.Set(slot, ItemSlot(item, n));
                expected[item.hash] += n;
                break;
            }
            case 10:
                p.CmdTakeLootItem(index(corpse.inventory.Count()));
                break;
        }
        std::erase_if(expected, [](const auto& entry) { return entry.second == 0; });
        ASSERT_EQ(Units(p, corpse), expected) << "after step " << step << " (command " << choice << ")";
        ASSERT_TRUE(WithinStackLimits(p.inventory, "inventory")) << "after step " << step;
        ASSERT_TRUE(WithinStackLimits(p.equipment, "equipment")) << "after step " << step;
        ASSERT_LE(p.trash.get().amount, p.trash.get().amount > 0 ? p.trash.get().item.maxStack() : 0);
        ASSERT_EQ(p.inventory.Count(), bag);
        ASSERT_EQ(p.equipment.Count(), worn);
    }
}

}  // namespace
}  // namespace dm
