#pragma once
// The trade button of the target panel: in the panel's row of player actions, it invites the targeted
// player to trade, and can while both could start a trade (alive, not trading, within interaction range).
#include "client/panels/ui_target.h"
#include "client/ui/hud_panel.h"

namespace dm {

class UITargetTrade : public HudPanel {
public:
    explicit UITargetTrade(UITarget& target);

    ui::Button& button;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
