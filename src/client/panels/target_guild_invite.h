#pragma once
// TargetGuildInvite: the target panel's guild-invite button, in the panel's row for player targets.
// Shown while the target is another player and the local player is in a guild; interactable when the
// target is in no guild, the local player may invite it, the rate limit has passed and the target stands
// within interaction range. It sends CmdGuildInviteTarget.
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class TargetGuildInvite : public HudPanel {
public:
    // `playerActions`: the target panel's row (UITarget::playerActions).
    explicit TargetGuildInvite(ui::Widget& playerActions);

    ui::Button& button;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
