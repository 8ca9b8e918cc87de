#pragma once
// UITradeRequest: the invitation to trade. Shown while the local player has been invited
// (tradeRequestFrom names the inviter) and is not trading yet: the inviter's name with an accept and a
// decline button.
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UITradeRequest : public HudPanel {
public:
    explicit UITradeRequest(ui::Widget& parent);

    ui::Panel& panel;
    ui::Text& nameText;
    ui::Button& acceptButton;
    ui::Button& declineButton;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
