#pragma once
// The target panel's party-invite button: for another player as target. It can be pressed when the local
// player could invite now (no party or one not full, its invitation wait over), the target is in no
// party and stands within the local player's interaction range; the server checks all but the range
// again.
#include "client/ui/hud_frame.h"
#include "engine/ui/ui.h"

namespace dm {

class PartyInviteButton {
public:
    // Adds the button to the target panel's row of player actions.
    explicit PartyInviteButton(ui::Widget& playerActions);

    static bool CanInvite(const Player& me, const Player& target, double now);
    void Refresh(const HudFrame& frame, Entity* target);

    ui::Button& button;
};

}  // namespace dm
