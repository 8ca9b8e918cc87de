/*
 * Lists what the targeted corpse holds and turns button presses into commands to the server.
 * Refresh rechecks the target, closes the window when there is nothing to take, and otherwise
 * collects the filled inventory slots, matches the number of rows to them and rebinds each button.
 * Pressing a button changes nothing here: the rows follow the corpse's own state at a later
 * Refresh.
 */
#include "client/panels/ui_loot.h"

#include <string>

#include "client/panels/item_slot_view.h"
#include "client/panels/panel_text.h"
#include "client/panels/record_view.h"
#include "world/monster/monster.h"

namespace dm {

namespace {
// The cast gives nullptr both for no target and for a target that is no monster, so one test
// covers both.
const Monster* LootableCorpse(const Player& player) {
    const auto* monster = dynamic_cast<const Monster*>(player.target());
    if (!monster || monster->health() != 0) return nullptr;
    return monster;
}

// A slot counts as filled by its amount. Refresh picks its rows by the same test, so the two must
// change together, or the window could open on no rows.
bool HoldsLoot(const Entity& corpse) {
    if (corpse.gold() > 0) return true;
    for (int32_t i = 0; i < corpse.inventory.Count(); ++i)
        if (corpse.inventory[i].amount > 0) return true;
    return false;
}
}  // namespace

UILoot::UILoot(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("Loot", "Loot"), Shown::WhenOpened),
      panel(Root<ui::Panel>()),
      body(panel.Add<ui::Widget>("Body")),
      goldButton(body.Add<ui::Button>("Gold")),
      items(body.Add<ui::Widget>("LootItems")) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.position = {0, -20};
    panel.size = {240, 120};
    body.SetAnchor(ui::Anchor::TopLeft);
    body.position = {8, 8};
    body.size = {224, 0};
    body.layout = ui::Layout::Vertical;
    body.spacing = kSpacing;
    body.fitContent = true;
    goldButton.size = {224, 28};
    goldButton.textColor = Color::Hex(0xF1C40FFF);
    items.size = {224, 0};
    items.layout = ui::Layout::Vertical;
    items.spacing = kSpacing;
    items.fitContent = true;

    // ItemIcon and TakeButton reach these children by position with unchecked casts: the icon must
    // stay child 0 and the button child 1. Across, 40 for the icon and 176 for the button leave a
    // gap of 8 in the 224.
    rowPrototype_.size = {224, kRowHeight};
    auto& icon = rowPrototype_.Add<ui::Slot>("Icon");
    icon.size = {40, 40};
    icon.draggable = false;
    icon.droppable = false;
    auto& take = rowPrototype_.Add<ui::Button>("Take");
    take.SetAnchor(ui::Anchor::Right);
    take.size = {176, 32};
    panel.visible = false;
}

ui::Slot& UILoot::ItemIcon(size_t row) const { return static_cast<ui::Slot&>(items.Child(row).Child(0)); }
ui::Button& UILoot::TakeButton(size_t row) const { return static_cast<ui::Button&>(items.Child(row).Child(1)); }

bool UILoot::HasLootInRange(const Player& player) {
    const Monster* corpse = LootableCorpse(player);
    return corpse && HoldsLoot(*corpse) && player.ClosestDistance(*corpse) <= player.interactionRange;
}

void UILoot::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    if (!HasLootInRange(p)) {
        panel.Hide();
        return;
    }
    // HasLootInRange has just established that there is a target, so it is dereferenced without
    // another test.
    const Entity& corpse = *p.target();

    goldButton.visible = corpse.gold() > 0;
    goldButton.text = "Gold: " + GroupedDigits(corpse.gold());
    goldButton.onClick = [frame] { SendCommand<&Player::CmdTakeLootGold>(frame); };

    // Rows skip empty slots, so a row number is not a slot number. Amounts 0, 3, 0, 1 give the
    // indices 1 and 3, and the second row's button must send 3.
    lootIndices_.clear();
    for (int32_t i = 0; i < corpse.inventory.Count(); ++i)
        if (corpse.inventory[i].amount > 0) lootIndices_.push_back(i);
    ui::BalanceChildren(items, lootIndices_.size(), rowPrototype_);
    for (size_t row = 0; row < lootIndices_.size(); ++row) {
        const int32_t index = lootIndices_[row];
        const ItemSlot& slot = corpse.inventory[index];
        ShowItemSlot(ItemIcon(row), slot);
        ui::Button& take = TakeButton(row);
        take.text = ViewOfItemSlot(slot).name;
        take.interactable = p.InventoryCanAdd(slot.item, slot.amount);
        // Captures the slot index and a copy of the frame by value, because the press comes after
        // this call has ended.
        take.onClick = [frame, index] { SendCommand<&Player::CmdTakeLootItem>(frame, index); };
    }
    // The window fits what the corpse holds; a long list is cut by the screen, not by the window.
    const float rows = float(lootIndices_.size());
    // The 16 is the body's offset of 8 at the top and as much at the bottom. With gold and two
    // items the height is the title bar + 16 + 32 + 88.
    panel.size.y = panel.titleHeight + 16 + (goldButton.visible ? goldButton.size.y + kSpacing : 0) +
                   rows * (kRowHeight + kSpacing);
}

}  // namespace dm
