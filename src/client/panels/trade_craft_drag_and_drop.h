#pragma once
// The drops of the trading and crafting windows: an inventory slot onto an own offer slot offers it (when
// its item is tradable), an offer slot dragged away is taken back; an inventory slot onto a crafting slot
// places it there, crafting slots swap among themselves and one dragged away is emptied. The crafting
// slots are the local player's own choice (craftingIndices) until the craft button sends them; none of
// them change while a run is in progress.
#include "client/ui/drag_and_drop.h"
#include "client/ui/hud_frame.h"

namespace dm {

class TradeCraftDragAndDrop {
public:
    // The handlers below, bound to this object, which must outlive their use.
    void Register(DragAndDropHandlers& handlers) const;

    void OnDragAndDrop_InventorySlot_TradingSlot(const HudFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndClear_TradingSlot(const HudFrame& frame, int32_t index) const;
    void OnDragAndDrop_InventorySlot_CraftingIngredientSlot(const HudFrame& frame, int32_t from, int32_t to) const;
    void OnDragAndDrop_CraftingIngredientSlot_CraftingIngredientSlot(const HudFrame& frame, int32_t from,
                                                                     int32_t to) const;
    void OnDragAndClear_CraftingIngredientSlot(const HudFrame& frame, int32_t index) const;
};

}  // namespace dm
