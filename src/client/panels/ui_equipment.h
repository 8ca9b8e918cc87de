#pragma once
// UIEquipment: the local player's equipment slots (toggled with E). Each slot names the category it
// takes by the last capitalised word of it ("Weapon", "Shield"). A
// click on a filled slot opens the item popup with its button disabled; slots drag to the inventory.
#include <string>
#include <string_view>

#include "client/panels/ui_item_popup.h"
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

// The last word of `category` that starts with a capital letter followed by small ones ("Armor" of
// "ChestArmor"); "?" when it has none.
std::string CategoryLastNoun(std::string_view category);

class UIEquipment : public HudPanel {
public:
    UIEquipment(ui::Widget& parent, UIItemPopup& popup);

    // The category label of equipment slot `index`: a Text child of the slot.
    ui::Text& CategoryText(size_t index) const;

    ui::Panel& panel;
    ui::SlotList& slots;

private:
    void Refresh(const HudFrame& frame) override;

    UIItemPopup& popup_;
};

}  // namespace dm
