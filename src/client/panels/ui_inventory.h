#pragma once
// UIInventory: the local player's bag (toggled with I), its gold and the trash slot. A click on a
// filled slot opens the item popup, whose button uses the item when the player can use it now. Slots
// drag onto each other, onto the equipment and onto the trash (see ItemDragAndDrop).
#include "client/ui/hud_panel.h"
#include "client/panels/ui_item_popup.h"
#include "engine/ui/ui.h"

namespace dm {

class UIInventory : public HudPanel {
public:
    UIInventory(ui::Widget& parent, UIItemPopup& popup);

    // Whether the popup's button may use the item in slot `index` now: a usable kind that says yes.
    static bool CanUseNow(const Player& player, int32_t index);

    ui::Panel& panel;
    ui::SlotList& slots;
    ui::Text& goldText;
    ui::Slot& trash;

private:
    void Refresh(const HudFrame& frame) override;

    UIItemPopup& popup_;
};

}  // namespace dm
