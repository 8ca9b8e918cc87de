#pragma once
// UINpcRevive: bringing a dead pet or mount back at the NPC the local player talks to. The item is
// chosen by dragging a summonable inventory item onto the revive slot; the window shows it and its
// revive price, and the button works while the creature is dead (health 0) and the gold covers the
// price. It closes itself once the player's target is no NPC within interactionRange.
#include <cstdint>

#include "client/ui/drag_and_drop.h"
#include "client/ui/hud_panel.h"
#include "engine/ui/controls.h"
#include "engine/ui/panel.h"
#include "engine/ui/slots.h"
#include "engine/ui/visuals.h"

namespace dm {

class UINpcRevive : public HudPanel {
public:
    explicit UINpcRevive(ui::Widget& parent);
    void Show() { panel.Show(); }
    // The drop of an inventory slot on the revive slot, and its clearing.
    void Register(DragAndDropHandlers& handlers);

    ui::Panel& panel;
    ui::Slot& reviveSlot;
    ui::Text& cost;
    ui::Button& reviveButton;
    int32_t reviveIndex = -1;  // the inventory slot chosen; -1: none

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
