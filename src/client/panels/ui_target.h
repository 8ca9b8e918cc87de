#pragma once
// UITarget: the local player's target (the one its cast will switch to, else the current one) with its
// health, name and buffs, hidden while there is none or the player targets itself.
#include "client/panels/buff_list.h"
#include "client/panels/party_invite_button.h"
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
    // Shown only for player targets: the trade, guild-invite and party-invite buttons, each added here by
    // its feature.
    ui::Widget& playerActions;
    PartyInviteButton partyInvite;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
