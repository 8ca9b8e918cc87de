#pragma once
// What a slot dragged onto another slot of the inventory, the equipment, the storage or the trash asks of the
// server. Register puts the handlers on the HUD's drag-and-drop handlers under the drops' message names
// ("OnDragAndDrop_InventorySlot_EquipmentSlot" and so on); each decides on the client which command to
// send. The server checks every command again.
#include <vector>

#include "client/ui/drag_and_drop.h"
#include "client/ui/hud_frame.h"

namespace dm {

class ItemDragAndDrop {
public:
    // Holding any of these while dropping one inventory slot on another splits the stack.
    std::vector<ui::KeyCode> inventorySplitKeys{ui::KeyCode::LeftShift, ui::KeyCode::RightShift};

    // The handlers below, bound to this object, which must outlive their use.
    void Register(DragAndDropHandlers& handlers) const;

    void OnDragAndDrop_InventorySlot_InventorySlot(const HudFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_InventorySlot_TrashSlot(const HudFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_TrashSlot_InventorySlot(const HudFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_InventorySlot_EquipmentSlot(const HudFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_EquipmentSlot_InventorySlot(const HudFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_InventorySlot_StorageSlot(const HudFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_StorageSlot_InventorySlot(const HudFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_StorageSlot_StorageSlot(const HudFrame& frame, int32_t from, int32_t to) const;

private:
    bool SplitKeyHeld(const HudFrame& frame) const;
};

}  // namespace dm
