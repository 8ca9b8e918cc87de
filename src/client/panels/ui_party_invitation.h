#pragma once
// The party invitation popup: while the local player has an invitation pending, the inviter's name with
// an accept and a decline button.
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIPartyInvitation : public HudPanel {
public:
    explicit UIPartyInvitation(ui::Widget& parent);

    ui::Panel& panel;
    ui::Text& message;
    ui::Button& acceptButton;
    ui::Button& declineButton;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
