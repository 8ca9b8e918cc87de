/*
 * Mirrors the local player's equipment into a grid of slots and lets a click on a filled one open
 * the shared item popup. Refresh sets the slot count first, fits the panel's height to the rows,
 * then pairs slot i with equipmentInfo[i] to find its label. CategoryLastNoun shortens the
 * category name to the word shown there.
 */
#include "client/panels/ui_equipment.h"

#include "client/panels/item_slot_view.h"
#include "client/ui/drag_and_drop.h"
#include "client/panels/record_view.h"

namespace dm {

// The matches of "([A-Z][a-z]*)", found by hand: each capital starts a word that runs over the small
// letters after it.
std::string CategoryLastNoun(std::string_view category) {
    auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto small = [](char c) { return c >= 'a' && c <= 'z'; };
    std::string_view last;
    for (size_t i = 0; i < category.size(); ++i) {
        // For "ChestArmor", i = 0 yields "Chest" and i = 5 yields "Armor"; the later match
        // overwrites the earlier one. A lone capital counts as a word too, so "WeaponX" gives "X".
        if (!capital(category[i])) continue;
        size_t end = i + 1;
        while (end < category.size() && small(category[end])) ++end;
        last = category.substr(i, end - i);
        // The loop's own ++i then lands on end, the first character not yet looked at.
        i = end - 1;
    }
    return last.empty() ? "?" : std::string(last);
}

UIEquipment::UIEquipment(ui::Widget& parent, UIItemPopup& popup)
    : HudPanel(parent.Add<ui::Panel>("Equipment", "Equipment"), Shown::WhenOpened, ui::KeyCode::E),
      panel(Root<ui::Panel>()),
      slots(panel.Add<ui::SlotList>("EquipmentSlots", slot_kinds::kEquipment, Vector2{56, 56}, 4, 6)),
      popup_(popup) {
    // Two rows of four for the eight default slots; more slots grow the panel downwards.
    panel.SetAnchor(ui::Anchor::Left);
    panel.position = {8, 0};
    panel.size = {262, 170};
    slots.SetAnchor(ui::Anchor::TopLeft);
    slots.position = {8, 8};
    auto& category = slots.prototype.Add<ui::Text>("Category");
    category.SetAnchor(ui::Anchor::Bottom);
    category.size = {56, 16};
    category.align = ui::TextAlign::Center;
    category.scale = 0.75f;
    category.color = Color::Gray(0.85f);
    category.backing = Color::Black().WithAlpha(0.7f);
    panel.visible = false;
}

// The cast holds because the constructor adds the label to the slot prototype as child 0.
ui::Text& UIEquipment::CategoryText(size_t index) const { return static_cast<ui::Text&>(slots.At(index).Child(0)); }

void UIEquipment::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    slots.SetCount(size_t(p.equipment.Count()));
    // Integer division rounded up: with 4 columns, 8 slots give (8 + 3) / 4 = 2 rows and 9 slots
    // give 3.
    const float rows = float((p.equipment.Count() + slots.columns - 1) / slots.columns);
    panel.size.y = panel.titleHeight + 16 + rows * 56 + (rows - 1) * slots.spacing;
    for (int32_t i = 0; i < p.equipment.Count(); ++i) {
        const ItemSlot& slot = p.equipment[i];
        ui::Slot& view = slots.At(size_t(i));
        ShowItemSlot(view, slot);
        view.draggable = slot.amount > 0;
        const std::string category =
            size_t(i) < p.equipmentInfo.size() ? p.equipmentInfo[size_t(i)].requiredCategory : std::string();
        // A slot that takes no category shows no label.
        ui::Text& label = CategoryText(size_t(i));
        label.visible = !category.empty();
        label.text = category.empty() ? std::string() : CategoryLastNoun(category);
        // Cleared first, so a slot that has been emptied does not keep the handler of its former
        // item.
        view.onClick = nullptr;
        if (slot.amount > 0)
            view.onClick = [this, look = ViewOfItemSlot(slot)] {
                // With no canAct function the popup keeps its button disabled.
                popup_.Show(look.icon, look.tooltip, nullptr, nullptr);
                popup_.actionButton.text = "Use";
            };
    }
}

}  // namespace dm
