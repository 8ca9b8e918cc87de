/*
 * Shows a button for a player target, works out whether an invitation could be sent now, and binds
 * the click to that target's name.
 */
#include "client/panels/party_invite_button.h"

namespace dm {

PartyInviteButton::PartyInviteButton(ui::Widget& playerActions)
    : button(playerActions.Add<ui::Button>("PartyInvite", "Invite to party")) {
    button.size = {110, 26};
}

bool PartyInviteButton::CanInvite(const Player& me, const Player& target, double now) {
    if (&me == &target) return false;
    if (me.InParty() && me.party.get().IsFull()) return false;
    // The wait is over exactly at nextRiskyActionTime: only an earlier `now` refuses.
    if (target.InParty() || now < me.nextRiskyActionTime.get()) return false;
    // Written so that a range that is not a number refuses.
    return me.ClosestDistance(target) <= me.interactionRange;
}

void PartyInviteButton::Refresh(const HudFrame& frame, Entity* target) {
    Player* other = target ? target->AsPlayer() : nullptr;
    button.visible = other != nullptr;
    if (!other) return;
    button.interactable = CanInvite(*frame.player(), *other, frame.now);
    // The click keeps a copy of the name rather than the pointer, so it needs no target object
    // when pressed.
    button.onClick = [frame, name = other->name()] { SendCommand<&Player::CmdPartyInvite>(frame, name); };
}

}  // namespace dm
