#pragma once
// UITarget: the local player's target (the one its cast will switch to, else the current one) with its
// health, name and buffs, hidden while there is none or the player targets itself.
#include "client/panels/buff_list.h"
#include "client/ui/hud_panel.h"

namespace dm {

class UITarget : public HudPanel {
public:
    explicit UITarget(ui::Widget& parent);

    // The entity the panel shows for `player`: nextTarget when set, else target; none for itself.
    static Entity* ShownTarget(const Player& player);

    ui::Widget& panel;
    ui::Text& nameText;
    ui::Bar& healthBar;
    BuffList buffs;
    // Shown only for player targets. The trade, guild-invite and party-invite buttons are added here
    // by those features; until they exist the row stays empty.
    ui::Widget& playerActions;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
