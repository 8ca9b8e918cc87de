/*
 * Fills a slot widget from an item slot, taking icon and tooltip from its record view.
 */
#include "client/panels/item_slot_view.h"

#include <string>

#include "client/panels/record_view.h"

namespace dm {

void ShowItemSlot(ui::Slot& view, const ItemSlot& slot) {
    // Clearing first removes the old item's texts, which are set only conditionally below.
    view.ClearContents();
    if (slot.amount <= 0) return;
    const RecordView look = ViewOfItemSlot(slot);
    view.icon = look.icon;
    view.tooltip = look.tooltip;
    if (slot.amount > 1) view.amountText = std::to_string(slot.amount);
    if (slot.upgrade > 0) view.labelText = "+" + std::to_string(slot.upgrade);
}

}  // namespace dm
