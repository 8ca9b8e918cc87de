/*
 * Mirrors the local player's inventory, gold and trash slot into the window. Refresh sizes the
 * slot list to the inventory, then redraws the slots and replaces their click handlers. A click
 * hands the shared popup two functions, one asking CanUseNow and one sending the use command, both
 * bound to the slot index.
 */
#include "client/panels/ui_inventory.h"

#include "client/panels/item_drag_and_drop.h"
#include "client/panels/item_slot_view.h"
#include "client/panels/panel_text.h"
#include "client/panels/record_view.h"
#include "world/item_lookup.h"

namespace dm {

UIInventory::UIInventory(ui::Widget& parent, UIItemPopup& popup)
    : HudPanel(parent.Add<ui::Panel>("Inventory", "Inventory"), Shown::WhenOpened, ui::KeyCode::I),
      panel(Root<ui::Panel>()),
      slots(panel.Add<ui::SlotList>("InventorySlots", slot_kinds::kInventory, Vector2{40, 40}, 6, 4)),
      goldText(panel.Add<ui::Text>("Gold")),
      trash(panel.Add<ui::Slot>("0")),
      popup_(popup) {
    // Six columns of 40 px: 30 slots fit a phone's height with the title, gold and trash.
    panel.SetAnchor(ui::Anchor::Right);
    panel.position = {-8, 0};
    // The width is six columns of 40, five gaps of 4 and a margin of 8 on both sides: 240 + 20 +
    // 16 = 276. Five rows need 216 of the height.
    panel.size = {276, 318};
    slots.SetAnchor(ui::Anchor::TopLeft);
    slots.position = {8, 8};
    goldText.SetAnchor(ui::Anchor::BottomLeft);
    goldText.position = {10, -14};
    goldText.size = {180, 20};
    goldText.color = Color::Hex(0xF1C40FFF);
    trash.slotKind = slot_kinds::kTrash;
    trash.tooltip = "Trash";
    trash.SetAnchor(ui::Anchor::BottomRight);
    trash.position = {-8, -6};
    trash.size = {36, 36};
    panel.visible = false;
}

bool UIInventory::CanUseNow(const Player& player, int32_t index) {
    // The index test must come first, since it guards the two lookups by index; an empty slot also
    // ends here.
    if (!player.inventory.ValidIndex(index) || player.inventory[index].amount <= 0) return false;
    // The lookup can yield null, which counts as not usable.
    const ScriptableItem* data = FindItemDefinition(player.inventory[index].item);
    return data && data->CanUse(player, index);
}

void UIInventory::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    // Must precede the loop, which calls slots.At for indices up to this count.
    slots.SetCount(size_t(p.inventory.Count()));
    for (int32_t i = 0; i < p.inventory.Count(); ++i) {
        const ItemSlot& slot = p.inventory[i];
        ui::Slot& view = slots.At(size_t(i));
        ShowItemSlot(view, slot);
        view.draggable = slot.amount > 0;
        view.onClick = nullptr;
        // The icon and tooltip are copied now, but the button's functions keep only the index i,
        // so they follow whatever the slot holds when they run.
        if (slot.amount > 0)
            view.onClick = [this, frame, i, look = ViewOfItemSlot(slot)] {
                // The button follows the slot while the popup is open: a potion drunk, a cooldown run out.
                popup_.Show(
                    look.icon, look.tooltip, [frame, i] { return CanUseNow(*frame.player(), i); },
                    [frame, i] { SendCommand<&Player::CmdUseInventoryItem>(frame, i); });
                popup_.actionButton.text = "Use";
            };
    }
    goldText.text = "Gold: " + GroupedDigits(p.gold());
    // The trash is a single slot outside the list, drawn the same way and draggable only while it
    // holds something.
    ShowItemSlot(trash, p.trash.get());
    trash.draggable = p.trash.get().amount > 0;
}

}  // namespace dm
