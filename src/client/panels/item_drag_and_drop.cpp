/*
 * Turns a drop of one slot on another into a single player command. Register ties each pair of
 * slot kinds to a member function, which gets the two slot indexes in the order from, to. Most
 * handlers pass these straight on, while drops within the inventory or within the storage first
 * look at both slots and the split keys to choose between merge, split and swap. Nothing is
 * changed locally here; the handlers only send.
 */
#include "client/panels/item_drag_and_drop.h"

namespace dm {

void ItemDragAndDrop::Register(DragAndDropHandlers& handlers) const {
    using namespace slot_kinds;
    using Handler = void (ItemDragAndDrop::*)(const HudFrame&, int32_t, int32_t) const;
    // Only the pairs in this table are registered here; a drop such as equipment on storage has no
    // entry and so no handler from this class.
    const struct {
        const char* from;
        const char* to;
        Handler handler;
    } drops[] = {
        {kInventory, kInventory, &ItemDragAndDrop::OnDragAndDrop_InventorySlot_InventorySlot},
        {kInventory, kTrash, &ItemDragAndDrop::OnDragAndDrop_InventorySlot_TrashSlot},
        {kTrash, kInventory, &ItemDragAndDrop::OnDragAndDrop_TrashSlot_InventorySlot},
        {kInventory, kEquipment, &ItemDragAndDrop::OnDragAndDrop_InventorySlot_EquipmentSlot},
        {kEquipment, kInventory, &ItemDragAndDrop::OnDragAndDrop_EquipmentSlot_InventorySlot},
        {kInventory, kStorage, &ItemDragAndDrop::OnDragAndDrop_InventorySlot_StorageSlot},
        {kStorage, kInventory, &ItemDragAndDrop::OnDragAndDrop_StorageSlot_InventorySlot},
        {kStorage, kStorage, &ItemDragAndDrop::OnDragAndDrop_StorageSlot_StorageSlot},
    };
    // The lambda copies the member pointer because the table is gone once Register returns, but it
    // keeps `this` as a pointer, so the object must neither move nor die while the handlers are in
    // use.
    for (const auto& drop : drops)
        handlers.RegisterDrop(drop.from, drop.to,
                              [this, handler = drop.handler](const HudFrame& frame, int32_t a, int32_t b) {
                                  (this->*handler)(frame, a, b);
                              });
}

bool ItemDragAndDrop::SplitKeyHeld(const HudFrame& frame) const {
    // Without input no key counts as held, so the drop falls back to a plain swap.
    if (!frame.input) return false;
    for (ui::KeyCode key : inventorySplitKeys)
        if (frame.input->Key(key)) return true;
    return false;
}

void ItemDragAndDrop::OnDragAndDrop_InventorySlot_InventorySlot(const HudFrame& frame, int32_t from, int32_t to) const {
    const auto& inventory = frame.player()->inventory;
    // The index checks come first so that the slots are read only when both exist, and the amounts
    // are checked so that what an empty slot holds as its item never counts as a match.
    const bool sameItem = inventory.ValidIndex(from) && inventory.ValidIndex(to) && inventory[from].amount > 0 &&
                          inventory[to].amount > 0 && inventory[from].item == inventory[to].item;
    // Merging wins over the split key: 5 of an item dropped on 3 of the same merge even with Shift
    // held. Dropped on an empty slot, the 5 are split with Shift and swapped without it.
    if (sameItem)
        SendCommand<&Player::CmdInventoryMerge>(frame, from, to);
    else if (SplitKeyHeld(frame))
        SendCommand<&Player::CmdInventorySplit>(frame, from, to);
    else
        SendCommand<&Player::CmdSwapInventoryInventory>(frame, from, to);
}

// The target index is unused, since the command needs only the inventory slot.
void ItemDragAndDrop::OnDragAndDrop_InventorySlot_TrashSlot(const HudFrame& frame, int32_t from, int32_t) const {
    SendCommand<&Player::CmdSwapInventoryTrash>(frame, from);
}

void ItemDragAndDrop::OnDragAndDrop_TrashSlot_InventorySlot(const HudFrame& frame, int32_t, int32_t to) const {
    SendCommand<&Player::CmdSwapTrashInventory>(frame, to);
}

void ItemDragAndDrop::OnDragAndDrop_InventorySlot_EquipmentSlot(const HudFrame& frame, int32_t from, int32_t to) const {
    SendCommand<&Player::CmdSwapInventoryEquip>(frame, from, to);
}

void ItemDragAndDrop::OnDragAndDrop_EquipmentSlot_InventorySlot(const HudFrame& frame, int32_t from, int32_t to) const {
    // The same command serves both directions and takes the inventory index first, so the two are
    // exchanged here: equipment slot 2 dropped on inventory slot 7 sends 7, 2.
    SendCommand<&Player::CmdSwapInventoryEquip>(frame, to, from);
}

void ItemDragAndDrop::OnDragAndDrop_InventorySlot_StorageSlot(const HudFrame& frame, int32_t from, int32_t to) const {
    SendCommand<&Player::CmdSwapInventoryStorage>(frame, from, to);
}

void ItemDragAndDrop::OnDragAndDrop_StorageSlot_InventorySlot(const HudFrame& frame, int32_t from, int32_t to) const {
    // Storage has one command for each direction, so here the order from, to stays as it is.
    SendCommand<&Player::CmdSwapStorageInventory>(frame, from, to);
}

void ItemDragAndDrop::OnDragAndDrop_StorageSlot_StorageSlot(const HudFrame& frame, int32_t from, int32_t to) const {
    const auto& storage = frame.player()->storage;
    // The same choice as within the inventory, made on the player's storage and with the storage
    // commands.
    const bool sameItem = storage.ValidIndex(from) && storage.ValidIndex(to) && storage[from].amount > 0 &&
                          storage[to].amount > 0 && storage[from].item == storage[to].item;
    if (sameItem)
        SendCommand<&Player::CmdStorageMerge>(frame, from, to);
    else if (SplitKeyHeld(frame))
        SendCommand<&Player::CmdStorageSplit>(frame, from, to);
    else
        SendCommand<&Player::CmdSwapStorageStorage>(frame, from, to);
}

}  // namespace dm
