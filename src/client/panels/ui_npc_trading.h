#pragma once
// UINpcTrading: buying from and selling to the NPC the local player talks to. It lists the NPC's sale
// items (icon and tooltip of one unit, no holes, upgrade 0); a click on one selects it to buy. The buy
// side reads its amount as a whole number clamped to 1 ... the item's stack and shows the cost; its button
// works while the gold covers the cost and the units fit. The sell side takes an inventory slot dragged
// onto its slot, clamps the amount to 1 ... the slot's amount and shows the gain. Both buttons send their
// command, clear the selection and reset the amount to "1". The window closes itself once the player's
// target is no NPC within interactionRange.
#include <cstdint>
#include <string>

#include "client/ui/drag_and_drop.h"
#include "client/ui/hud_panel.h"
#include "engine/ui/controls.h"
#include "engine/ui/panel.h"
#include "engine/ui/slots.h"
#include "engine/ui/visuals.h"

namespace dm {

class UINpcTrading : public HudPanel {
public:
    explicit UINpcTrading(ui::Widget& parent);
    void Show() { panel.Show(); }

    // The amount field's text read as a whole number (0 when it is none), clamped to 1 ... `most`.
    static int32_t ClampedAmount(const std::string& text, int32_t most);

    // The drop of an inventory slot on the sell slot, and its clearing.
    void Register(DragAndDropHandlers& handlers);

    ui::Panel& panel;
    ui::SlotList& saleItems;
    ui::Text& buyName;
    ui::InputField& buyAmount;
    ui::Text& buyCost;
    ui::Button& buyButton;
    ui::Slot& sellSlot;
    ui::InputField& sellAmount;
    ui::Text& sellGain;
    ui::Button& sellButton;

    int32_t buyIndex = -1;   // the sale item chosen; -1: none
    int32_t sellIndex = -1;  // the inventory slot chosen; -1: none

private:
    void Refresh(const HudFrame& frame) override;
    void RefreshBuy(const HudFrame& frame);
    void RefreshSell(const HudFrame& frame);
};

}  // namespace dm
