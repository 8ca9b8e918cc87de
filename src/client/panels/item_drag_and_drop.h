#pragma once
// What a slot dragged onto another slot of the inventory, the equipment or the trash asks of the
// server. The interface reports a drop as a SlotDrop; its message name ("OnDragAndDrop_InventorySlot_
// EquipmentSlot" and so on) picks the handler here, which decides on the client which command to send.
// The server checks every command again.
#include <string>
#include <vector>

#include "client/panels/panel_frame.h"
#include "engine/ui/slots.h"

namespace dm {

// The slot kinds (tags) of the item panels.
inline const std::string kInventorySlot = "InventorySlot";
inline const std::string kEquipmentSlot = "EquipmentSlot";
inline const std::string kTrashSlot = "TrashSlot";

class ItemDragAndDrop {
public:
    // Holding any of these while dropping one inventory slot on another splits the stack.
    std::vector<ui::KeyCode> inventorySplitKeys{ui::KeyCode::LeftShift, ui::KeyCode::RightShift};

    // Sends the command for `drop` and returns true when the message is one of the item handlers;
    // false, sending nothing, for every other message.
    bool Handle(const PanelFrame& frame, const ui::SlotDrop& drop) const;

    void OnDragAndDrop_InventorySlot_InventorySlot(const PanelFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_InventorySlot_TrashSlot(const PanelFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_TrashSlot_InventorySlot(const PanelFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_InventorySlot_EquipmentSlot(const PanelFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_EquipmentSlot_InventorySlot(const PanelFrame& frame, int32_t from, int32_t to) const;

private:
    bool SplitKeyHeld(const PanelFrame& frame) const;
};

}  // namespace dm
