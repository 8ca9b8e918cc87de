// The player's commands on its own inventory and equipment: swap, split, merge, the trash slot, use and
// equip. Every argument comes from a client and is checked here; a command that fails a check changes
// nothing and so sends nothing. What each item kind does when used is the kind's business (world/items).
#include <algorithm>

#include "world/game_world.h"
#include "world/item_lookup.h"
#include "world/player/player.h"

namespace dm {

namespace {

// Two different slots of the same list.
bool TwoSlots(const SyncList<ItemSlot>& slots, int32_t a, int32_t b) {
    return slots.ValidIndex(a) && slots.ValidIndex(b) && a != b;
}

// The pet or mount summoned from the item is out in the world: its item must stay where the creature
// can write its state back.
bool IsSummoned(const Player& player, const Item& item) {
    return item.summoned != kNoObject && player.world().objects().Find(item.summoned) != nullptr;
}

// The slot is part of a trade offer that the partner has already seen locked: it must reach the partner
// as it was shown.
bool IsPromisedInTrade(const Player& player, int32_t inventoryIndex) {
    if (player.state() != states::kTrading || player.tradeStatus.get() == TradeStatus::Free) return false;
    const auto& offered = player.tradeOfferItems;
    return std::find(offered.begin(), offered.end(), inventoryIndex) != offered.end();
}

// The trash may take the slot's item: a known, destroyable item whose creature is not out.
bool MayGoToTrash(const Player& player, const ItemSlot& slot) {
    const ScriptableItem* data = FindItemDefinition(slot.item);
    return data && data->destroyable && !IsSummoned(player, slot.item);
}

}  // namespace

bool Player::InventoryOperationsAllowed() const {
    const std::string& s = state();
    if (s == kIdle || s == kMoving || s == kCasting) return true;
    // Once the offer is locked the partner has seen it, and the offered slots must stay as they were.
    return s == kTrading && tradeStatus.get() == TradeStatus::Free;
}

void Player::CmdSwapInventoryInventory(int32_t fromIndex, int32_t toIndex) {
    if (!IsServer() || !InventoryOperationsAllowed() || !TwoSlots(inventory, fromIndex, toIndex)) return;
    ItemSlot from = inventory[fromIndex];
    ItemSlot to = inventory[toIndex];
    inventory.Set(fromIndex, to);
    inventory.Set(toIndex, from);
}

void Player::CmdInventorySplit(int32_t fromIndex, int32_t toIndex) {
    if (!IsServer() || !InventoryOperationsAllowed() || !TwoSlots(inventory, fromIndex, toIndex)) return;
    ItemSlot source = inventory[fromIndex];
    if (source.amount < 2 || !IsEmptySlot(inventory[toIndex])) return;
    ItemSlot half = source;  // same item and upgrade data
    half.amount = source.amount / 2;
    source.amount -= half.amount;
    inventory.Set(fromIndex, source);
    inventory.Set(toIndex, half);
}

void Player::CmdInventoryMerge(int32_t fromIndex, int32_t toIndex) {
    if (!IsServer() || !InventoryOperationsAllowed() || !TwoSlots(inventory, fromIndex, toIndex)) return;
    ItemSlot source = inventory[fromIndex];
    ItemSlot target = inventory[toIndex];
    if (IsEmptySlot(source) || IsEmptySlot(target) || !(source.item == target.item)) return;
    // IncreaseAmount reads the stack limit from the definition, which a stale record lacks.
    if (!FindItemDefinition(target.item)) return;
    int32_t moved = target.IncreaseAmount(source.amount);
    if (moved == 0) return;  // the target is full: nothing to write
    source.DecreaseAmount(moved);
    inventory.Set(fromIndex, source);
    inventory.Set(toIndex, target);
}

void Player::CmdSwapInventoryTrash(int32_t inventoryIndex) {
    if (!IsServer() || !InventoryOperationsAllowed() || !inventory.ValidIndex(inventoryIndex)) return;
    ItemSlot slot = inventory[inventoryIndex];
    if (IsEmptySlot(slot) || !MayGoToTrash(*this, slot)) return;
    trash = slot;  // whatever the trash held is gone for good
    slot.amount = 0;
    inventory.Set(inventoryIndex, slot);
}

void Player::CmdSwapTrashInventory(int32_t inventoryIndex) {
    if (!IsServer() || !InventoryOperationsAllowed() || !inventory.ValidIndex(inventoryIndex)) return;
    ItemSlot slot = inventory[inventoryIndex];
    ItemSlot trashed = trash.get();
    if (IsEmptySlot(slot) && IsEmptySlot(trashed)) return;  // nothing would move
    // What goes into the trash in exchange obeys the rules of destroying.
    if (!IsEmptySlot(slot) && !MayGoToTrash(*this, slot)) return;
    trash = slot;
    inventory.Set(inventoryIndex, trashed);
}

void Player::CmdUseInventoryItem(int32_t index) {
    // A player killed earlier in this frame is still in its old state: the health test keeps a potion
    // from bringing it back.
    if (!IsServer() || health() <= 0 || !InventoryOperationsAllowed() || !inventory.ValidIndex(index)) return;
    const ItemSlot& slot = inventory[index];
    if (IsEmptySlot(slot)) return;
    const ScriptableItem* data = FindItemDefinition(slot.item);
    if (!data || !data->CanUse(*this, index)) return;
    Item before = slot.item;  // the use may empty or replace the slot
    data->Use(*this, index);
    RpcUsedItem(before);
}

void Player::CmdSwapInventoryEquip(int32_t inventoryIndex, int32_t equipmentIndex) {
    SwapInventoryEquip(inventoryIndex, equipmentIndex);
}

void Player::SwapInventoryEquip(int32_t inventoryIndex, int32_t equipmentIndex) {
    if (!IsServer() || health() <= 0) return;
    if (!inventory.ValidIndex(inventoryIndex) || !equipment.ValidIndex(equipmentIndex)) return;
    if (IsPromisedInTrade(*this, inventoryIndex)) return;
    ItemSlot carried = inventory[inventoryIndex];
    ItemSlot worn = equipment[equipmentIndex];
    if (!IsEmptySlot(carried)) {
        const ScriptableItem* data = FindItemDefinition(carried.item);
        if (!data || !data->CanEquip(*this, inventoryIndex, equipmentIndex)) return;
    } else if (IsEmptySlot(worn)) {
        return;  // two empty slots: nothing would move
    }
    // Upgrade data travels with the item: the slots exchange whole.
    equipment.Set(equipmentIndex, carried);
    inventory.Set(inventoryIndex, worn);
}

// ---- the use broadcast ----

void Player::RpcUsedItem(const Item& item) {
    world().Broadcast<&Player::RpcUsedItem>(
        *this, [this, item] { OnUsedItemClient(item); }, item);
}

void Player::OnUsedItemClient(const Item& item) {
    if (const ScriptableItem* data = FindItemDefinition(item)) data->OnUsed(*this);
}

}  // namespace dm
