#pragma once
// UIGuildInvitation: the popup shown while someone's guild invitation waits for the local player, with
// the inviter's name; accept and decline answer it.
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIGuildInvitation : public HudPanel {
public:
    explicit UIGuildInvitation(ui::Widget& parent);

    ui::Panel& panel;
    ui::Text& message;
    ui::Button& acceptButton;
    ui::Button& declineButton;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
