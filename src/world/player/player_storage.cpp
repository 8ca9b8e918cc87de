// The account storage: moving items between the inventory and the storage, arranging the storage,
// buying room and moving gold. The storage belongs to the account; the character in the world carries
// it and its save writes it (server/database). Every argument comes from a client and is checked here;
// a command that fails a check changes nothing and so sends nothing.
#include "world/game_world.h"
#include "world/item_lookup.h"
#include "world/player/player.h"
#include "world/storage_settings.h"

namespace dm {

namespace {

// Two different slots of the same list.
bool TwoSlots(const SyncList<ItemSlot>& slots, int32_t a, int32_t b) {
    return slots.ValidIndex(a) && slots.ValidIndex(b) && a != b;
}

// The pet or mount summoned from the item is out in the world: its item must stay where the creature
// can write its state back.
bool IsSummoned(const Player& player, const ItemSlot& slot) {
    return !IsEmptySlot(slot) && slot.item.summoned != kNoObject &&
           player.world().objects().Find(slot.item.summoned) != nullptr;
}

}  // namespace

bool Player::StorageOperationsAllowed() const {
    const std::string& s = state();
    return s == kIdle || s == kMoving || s == kCasting;
}

void Player::CmdSwapInventoryStorage(int32_t fromIndex, int32_t toIndex) {
    if (!IsServer() || !StorageOperationsAllowed()) return;
    if (!inventory.ValidIndex(fromIndex) || !storage.ValidIndex(toIndex)) return;
    ItemSlot carried = inventory[fromIndex];
    ItemSlot stored = storage[toIndex];
    if (IsEmptySlot(carried) || IsSummoned(*this, carried)) return;
    storage.Set(toIndex, carried);
    inventory.Set(fromIndex, stored);
}

void Player::CmdSwapStorageInventory(int32_t fromIndex, int32_t toIndex) {
    if (!IsServer() || !StorageOperationsAllowed()) return;
    if (!storage.ValidIndex(fromIndex) || !inventory.ValidIndex(toIndex)) return;
    ItemSlot stored = storage[fromIndex];
    ItemSlot carried = inventory[toIndex];
    // The exchange puts the inventory's item into the storage: a summoned creature's item would lose the
    // creature's state there, so the same test as storing applies.
    if (IsSummoned(*this, carried)) return;
    if (IsEmptySlot(stored) && IsEmptySlot(carried)) return;  // nothing would move
    inventory.Set(toIndex, stored);
    storage.Set(fromIndex, carried);
}

void Player::CmdSwapStorageStorage(int32_t fromIndex, int32_t toIndex) {
    if (!IsServer() || !StorageOperationsAllowed() || !TwoSlots(storage, fromIndex, toIndex)) return;
    ItemSlot from = storage[fromIndex];
    ItemSlot to = storage[toIndex];
    storage.Set(fromIndex, to);
    storage.Set(toIndex, from);
}

void Player::CmdStorageSplit(int32_t fromIndex, int32_t toIndex) {
    if (!IsServer() || !StorageOperationsAllowed() || !TwoSlots(storage, fromIndex, toIndex)) return;
    ItemSlot source = storage[fromIndex];
    if (source.amount < 2 || !IsEmptySlot(storage[toIndex])) return;
    ItemSlot half = source;  // same item and upgrade data
    half.amount = source.amount / 2;
    source.amount -= half.amount;
    storage.Set(fromIndex, source);
    storage.Set(toIndex, half);
}

void Player::CmdStorageMerge(int32_t fromIndex, int32_t toIndex) {
    if (!IsServer() || !StorageOperationsAllowed() || !TwoSlots(storage, fromIndex, toIndex)) return;
    ItemSlot source = storage[fromIndex];
    ItemSlot target = storage[toIndex];
    if (IsEmptySlot(source) || IsEmptySlot(target) || !(source.item == target.item)) return;
    // IncreaseAmount reads the stack limit from the definition, which a stale record lacks.
    if (!FindItemDefinition(target.item)) return;
    const int32_t moved = target.IncreaseAmount(source.amount);
    if (moved == 0) return;  // the target is full: nothing to write
    source.DecreaseAmount(moved);
    storage.Set(fromIndex, source);
    storage.Set(toIndex, target);
}

void Player::CmdStorageBuy(int32_t cells, int32_t price) {
    // Gold on offer in a trade must still be there when the trade completes.
    if (!IsServer() || state() == kTrading) return;
    const StorageSettings& settings = StorageSettings::Current();
    if (cells != settings.AmountPurchasedSlots) return;
    const int64_t next = settings.NextStepPrice(storageSize);
    if (next < 0 || price != next) return;
    // The window's rule: gold equal to the price is not enough.
    if (gold() <= next) return;
    SetGold(gold() - next);
    storageSize = storageSize + cells;
    for (int32_t i = 0; i < cells; ++i) storage.Add(ItemSlot{});
}

void Player::CmdStorageGoldTransfer(int64_t inventoryGold, int64_t storageGold) {
    // Gold on offer in a trade must still be there when the trade completes.
    if (!IsServer() || state() == kTrading) return;
    const StorageSettings& settings = StorageSettings::Current();
    if (!settings.allowStorageGold || inventoryGold < 0 || storageGold < 0) return;
    // Gold is only moved, never made: the total stays. Compared by subtracting, so that two large values
    // cannot wrap round to the total.
    const int64_t total = gold() + goldInStorage.get();
    if (inventoryGold > total || storageGold != total - inventoryGold) return;
    if (storageGold > goldInStorage.get() && storageGold > settings.maxGoldInStorage) return;
    SetGold(inventoryGold);
    goldInStorage = storageGold;
}

}  // namespace dm
