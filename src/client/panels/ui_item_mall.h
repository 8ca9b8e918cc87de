#pragma once
// UIItemMall: the item mall window (toggled with X). The header shows the character's name, level and
// coins; one button per category (the current one disabled; another selects it and scrolls to the
// top); one row per item of the current category with its icon (a click opens the item popup), name,
// coin price and an unlock button that works while the player is alive and has the coins, sends the
// purchase and opens the inventory. The coupon field and its button work while no risky action waits;
// the button sends a text that is not blank and clears the field.
#include <cstdint>

#include "client/panels/ui_inventory.h"
#include "client/panels/ui_item_popup.h"
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIItemMall : public HudPanel {
public:
    UIItemMall(ui::Widget& parent, UIItemPopup& popup, UIInventory& inventory);

    int32_t currentCategory() const { return category_; }
    // Category i's button, item row i's unlock button and icon (valid after a Refresh).
    ui::Button& CategoryButton(size_t i) const;
    ui::Button& UnlockButton(size_t row) const;
    ui::Slot& Icon(size_t row) const;

    ui::Panel& panel;
    ui::Text& header;
    ui::Widget& categories;
    ui::ScrollView& items;
    ui::InputField& coupon;
    ui::Button& couponButton;

private:
    void Refresh(const HudFrame& frame) override;
    void RefreshItems(const HudFrame& frame);

    UIItemPopup& popup_;
    UIInventory& inventory_;
    ui::Widget categoryPrototype_;
    ui::Widget rowPrototype_;
    int32_t category_ = 0;
};

}  // namespace dm
