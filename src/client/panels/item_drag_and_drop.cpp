/*
 * Turns a drop between two item slots into one player command. Handle looks the drop's message
 * name up in a fixed table and calls the handler found there with the two slot indexes. The
 * handlers change nothing locally; they read the player's state at most to choose a command and
 * pass it to SendCommand.
 */
#include "client/panels/item_drag_and_drop.h"

#include <map>

namespace dm {

namespace {
using Handler = void (ItemDragAndDrop::*)(const PanelFrame&, int32_t, int32_t) const;

const std::map<std::string, Handler, std::less<>>& Handlers() {
    // Built on the first call and shared by all instances, which works because it holds member
    // pointers and not objects. A new handler is reached only once its message name is listed
    // here.
    static const std::map<std::string, Handler, std::less<>> handlers{
        {"OnDragAndDrop_InventorySlot_InventorySlot", &ItemDragAndDrop::OnDragAndDrop_InventorySlot_InventorySlot},
        {"OnDragAndDrop_InventorySlot_TrashSlot", &ItemDragAndDrop::OnDragAndDrop_InventorySlot_TrashSlot},
        {"OnDragAndDrop_TrashSlot_InventorySlot", &ItemDragAndDrop::OnDragAndDrop_TrashSlot_InventorySlot},
        {"OnDragAndDrop_InventorySlot_EquipmentSlot", &ItemDragAndDrop::OnDragAndDrop_InventorySlot_EquipmentSlot},
        {"OnDragAndDrop_EquipmentSlot_InventorySlot", &ItemDragAndDrop::OnDragAndDrop_EquipmentSlot_InventorySlot},
    };
    return handlers;
}
}  // namespace

bool ItemDragAndDrop::Handle(const PanelFrame& frame, const ui::SlotDrop& drop) const {
    // The handlers read frame.player without a check of their own, so this test must stay ahead of
    // the call.
    if (!frame.player) return false;
    const auto it = Handlers().find(drop.MessageName());
    if (it == Handlers().end()) return false;
    (this->*(it->second))(frame, drop.fromIndex, drop.toIndex);
    return true;
}

bool ItemDragAndDrop::SplitKeyHeld(const PanelFrame& frame) const {
    if (!frame.input) return false;
    for (ui::KeyCode key : inventorySplitKeys)
        if (frame.input->Key(key)) return true;
    return false;
}

void ItemDragAndDrop::OnDragAndDrop_InventorySlot_InventorySlot(const PanelFrame& frame, int32_t from,
                                                                int32_t to) const {
    const auto& inventory = frame.player->inventory;
    // Both indexes are checked before either slot is read, and the amounts are compared before the
    // items, so two empty slots never count as the same item.
    const bool sameItem = inventory.ValidIndex(from) && inventory.ValidIndex(to) && inventory[from].amount > 0 &&
                          inventory[to].amount > 0 && inventory[from].item == inventory[to].item;
    // Merging comes before the split key: 5 potions dropped on 3 of the same potions ask for a
    // merge even with Shift held.
    if (sameItem)
        SendCommand<&Player::CmdInventoryMerge>(frame, from, to);
    else if (SplitKeyHeld(frame))
        SendCommand<&Player::CmdInventorySplit>(frame, from, to);
    else
        SendCommand<&Player::CmdSwapInventoryInventory>(frame, from, to);
}

void ItemDragAndDrop::OnDragAndDrop_InventorySlot_TrashSlot(const PanelFrame& frame, int32_t from, int32_t) const {
    SendCommand<&Player::CmdSwapInventoryTrash>(frame, from);
}

void ItemDragAndDrop::OnDragAndDrop_TrashSlot_InventorySlot(const PanelFrame& frame, int32_t, int32_t to) const {
    SendCommand<&Player::CmdSwapTrashInventory>(frame, to);
}

void ItemDragAndDrop::OnDragAndDrop_InventorySlot_EquipmentSlot(const PanelFrame& frame, int32_t from,
                                                                int32_t to) const {
    SendCommand<&Player::CmdSwapInventoryEquip>(frame, from, to);
}

void ItemDragAndDrop::OnDragAndDrop_EquipmentSlot_InventorySlot(const PanelFrame& frame, int32_t from,
                                                                int32_t to) const {
    // The command takes the inventory index first, so the two are swapped: equipment slot 2
    // dropped on inventory slot 7 sends (7, 2).
    SendCommand<&Player::CmdSwapInventoryEquip>(frame, to, from);
}

}  // namespace dm
