/*
 * Keeps one chosen inventory index and derives the whole window from it. The drop handler stores
 * the index, and Refresh checks it against the current inventory, then sets the slot, price and
 * button. A click sends the command for that index and clears the choice. Nothing about the item
 * is cached, so a slot that was emptied or refilled since the drop is noticed at the next refresh.
 */
#include "client/panels/ui_npc_revive.h"

#include "client/panels/item_slot_view.h"
#include "client/panels/panel_text.h"
#include "client/panels/ui_npc_dialogue.h"
#include "world/item_lookup.h"

namespace dm {

UINpcRevive::UINpcRevive(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("NpcRevive", "Revive"), Shown::WhenOpened),
      panel(Root<ui::Panel>()),
      reviveSlot(panel.Add<ui::Slot>("0")),
      cost(panel.Add<ui::Text>("Cost")),
      reviveButton(panel.Add<ui::Button>("Revive", "Revive")) {
    panel.SetAnchor(ui::Anchor::Left);
    panel.position = {20, 0};
    panel.size = {240, 110};
    reviveSlot.slotKind = slot_kinds::kNpcRevive;
    reviveSlot.SetAnchor(ui::Anchor::TopLeft);
    reviveSlot.position = {12, 12};
    reviveSlot.size = {48, 48};
    reviveSlot.draggable = false;
    cost.SetAnchor(ui::Anchor::TopLeft);
    cost.position = {72, 26};
    cost.size = {156, 20};
    cost.color = Color::Hex(0xF1C40FFF);
    reviveButton.SetAnchor(ui::Anchor::Bottom);
    reviveButton.position = {0, -10};
    reviveButton.size = {120, 26};
    panel.visible = false;
}

void UINpcRevive::Register(DragAndDropHandlers& handlers) {
    handlers.RegisterDrop(slot_kinds::kInventory, slot_kinds::kNpcRevive, [this](const HudFrame& frame, int32_t from, int32_t) {
        const Player& p = *frame.player();
        const ScriptableItem* data = p.inventory.ValidIndex(from) ? FindItemDefinition(p.inventory[from].item) : nullptr;
        // A rejected drop leaves an earlier choice in place.
        if (data && data->RevivePrice()) reviveIndex = from;  // only what has a creature to revive
    });
    handlers.RegisterClear(slot_kinds::kNpcRevive, [this](const HudFrame&, int32_t) { reviveIndex = -1; });
}

void UINpcRevive::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    if (!UINpcDialogue::NpcTargetInReach(p)) {
        panel.Hide();
        return;
    }
    const ScriptableItem* data = nullptr;
    if (p.inventory.ValidIndex(reviveIndex) && p.inventory[reviveIndex].amount > 0)
        data = FindItemDefinition(p.inventory[reviveIndex].item);
    // One test covers an invalid index, an emptied slot, an unknown item and an item without a
    // price. Past the return below, data is therefore non-null and its price can be dereferenced.
    if (!data || !data->RevivePrice()) reviveIndex = -1;
    reviveButton.interactable = false;
    if (reviveIndex < 0) {
        reviveSlot.ClearContents();
        reviveSlot.tooltip = "Drop a pet or mount here";
        cost.text.clear();
        return;
    }
    const ItemSlot& slot = p.inventory[reviveIndex];
    ShowItemSlot(reviveSlot, slot);
    const int64_t price = *data->RevivePrice();
    cost.text = "Cost: " + GroupedDigits(price);
    reviveButton.interactable = slot.item.summonedHealth == 0 && p.gold() >= price;
    // The index is captured by value, so the click concerns the slot whose price was shown at this
    // refresh.
    reviveButton.onClick = [this, frame, index = reviveIndex] {
        SendCommand<&Player::CmdNpcReviveSummonable>(frame, index);
        reviveIndex = -1;
    };
}

}  // namespace dm
