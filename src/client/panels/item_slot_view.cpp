/*
 * Clears the view before filling it, so no amount, upgrade label or tooltip of an earlier item
 * stays on a reused slot.
 */
#include "client/panels/item_slot_view.h"

#include <string>

namespace dm {

void ShowItemSlot(ui::Slot& view, const ItemSlot& slot) {
    view.ClearContents();
    if (slot.amount <= 0) return;
    view.icon = IconOf(slot.item.image(), slot.item.name());
    view.tooltip = slot.ToolTip();
    if (slot.amount > 1) view.amountText = std::to_string(slot.amount);
    if (slot.upgrade > 0) view.labelText = "+" + std::to_string(slot.upgrade);
}

}  // namespace dm
