// Entity's inventory operations: counting, adding and removing units over the slot list, and the look-ups
// by item name. Every other feature that moves items (loot, trading, crafting, shops, storage, quests)
// goes through these, so they keep the rules that no units appear or vanish and that no stack passes its
// definition's maxStack.
#include <algorithm>

#include "engine/core/log.h"
#include "world/entity.h"
#include "world/item_lookup.h"

namespace dm {

namespace {

int32_t IndexByName(const SyncList<ItemSlot>& slots, const std::string& itemName) {
    for (int32_t i = 0; i < slots.Count(); ++i) {
        if (IsEmptySlot(slots[i])) continue;
        const ScriptableItem* data = FindItemDefinition(slots[i].item);
        if (data && data->Name() == itemName) return i;
    }
    return -1;
}

// Room on a stack: what its definition allows beyond the amount held, never negative (a stack
// above a lowered maxStack has none).
int64_t Room(int32_t maxStack, int32_t held) { return std::max<int64_t>(0, int64_t{maxStack} - held); }

}  // namespace

int32_t Entity::GetInventoryIndexByName(const std::string& itemName) const { return IndexByName(inventory, itemName); }

int32_t Entity::GetEquipmentIndexByName(const std::string& itemName) const { return IndexByName(equipment, itemName); }

int32_t Entity::InventorySlotsFree() const {
    return static_cast<int32_t>(std::count_if(inventory.begin(), inventory.end(), IsEmptySlot));
}

int32_t Entity::InventorySlotsOccupied() const { return inventory.Count() - InventorySlotsFree(); }

int64_t Entity::InventoryCount(const Item& item) const {
    int64_t total = 0;
    for (const ItemSlot& slot : inventory)
        if (!IsEmptySlot(slot) && slot.item == item) total += slot.amount;
    return total;
}

bool Entity::InventoryCanAdd(const Item& item, int32_t amount) const {
    if (amount <= 0) return false;
    const ScriptableItem* data = FindItemDefinition(item);
    if (!data) return false;
    int64_t remaining = amount;
    for (const ItemSlot& slot : inventory) {
        if (IsEmptySlot(slot))
            remaining -= std::max(0, data->maxStack);
        else if (slot.item == item)
            remaining -= Room(data->maxStack, slot.amount);
        if (remaining <= 0) return true;
    }
    return false;
}

bool Entity::InventoryAdd(const Item& item, int32_t amount, int32_t holes, int32_t upgrade,
                          const std::optional<std::vector<int32_t>>& upgradeIND) {
    if (!InventoryCanAdd(item, amount)) return false;
    const ScriptableItem& data = *FindItemDefinition(item);
    const int32_t maxStack = data.maxStack;
    int32_t remaining = amount;
    // Existing stacks first, so that a bag never holds two part-filled stacks of one item it could merge.
    for (int32_t i = 0; i < inventory.Count() && remaining > 0; ++i) {
        const ItemSlot& held = inventory[i];
        if (IsEmptySlot(held) || !(held.item == item)) continue;
        int32_t added = static_cast<int32_t>(std::min<int64_t>(remaining, Room(maxStack, held.amount)));
        if (added == 0) continue;
        ItemSlot slot = held;
        slot.amount += added;
        inventory.Set(i, slot);
        remaining -= added;
    }
    for (int32_t i = 0; i < inventory.Count() && remaining > 0; ++i) {
        if (!IsEmptySlot(inventory[i])) continue;
        int32_t opened = std::min(remaining, maxStack);
        inventory.Set(i, ItemSlot(item, opened, holes, upgrade, upgradeIND));
        remaining -= opened;
    }
    if (remaining == 0) return true;
    // The can-add walk counted this room a moment ago; arriving here means the two walks disagree.
    log::Error("inventory add failed: {} {}", data.Name(), remaining);
    return false;
}

bool Entity::InventoryRemove(const Item& item, int32_t amount) {
    if (amount < 0) return false;
    int32_t remaining = amount;
    for (int32_t i = 0; i < inventory.Count() && remaining > 0; ++i) {
        const ItemSlot& held = inventory[i];
        if (IsEmptySlot(held) || !(held.item == item)) continue;
        ItemSlot slot = held;
        remaining -= slot.DecreaseAmount(remaining);
        inventory.Set(i, slot);
    }
    return remaining == 0;
}

}  // namespace dm
