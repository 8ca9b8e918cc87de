/*
 * Ties a popup to the player's partyInviteFrom value: a name shows it, an empty value hides it.
 * The buttons only send their command, so the popup remains until a refresh finds the value empty.
 * Refresh also renews the text, so a different inviter replaces the former one.
 */
#include "client/panels/ui_party_invitation.h"

namespace dm {

UIPartyInvitation::UIPartyInvitation(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("PartyInvitation", "Party invitation"), Shown::WithPlayer),
      panel(Root<ui::Panel>()),
      message(panel.Add<ui::Text>("Message")),
      acceptButton(panel.Add<ui::Button>("Accept", "Accept")),
      declineButton(panel.Add<ui::Button>("Decline", "Decline")) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.position = {0, 40};  // below the middle, clear of the target panel at the top
    panel.size = {280, 110};
    // Closing by hand would not last, since Refresh sets the visibility again from the pending
    // invitation; declining is the way out.
    panel.closable = false;
    message.SetAnchor(ui::Anchor::Top);
    message.position = {0, 12};
    message.size = {260, 20};
    message.align = ui::TextAlign::Center;
    acceptButton.SetAnchor(ui::Anchor::BottomLeft);
    acceptButton.position = {14, -12};
    acceptButton.size = {120, 28};
    declineButton.SetAnchor(ui::Anchor::BottomRight);
    declineButton.position = {-14, -12};
    declineButton.size = {120, 28};
    panel.visible = false;
}

void UIPartyInvitation::Refresh(const HudFrame& frame) {
    const std::string& inviter = frame.player()->partyInviteFrom.get();
    panel.visible = !inviter.empty();
    if (!panel.visible) return;
    message.text = inviter + " invites you to a party.";
    acceptButton.onClick = [frame] { SendCommand<&Player::CmdPartyInviteAccept>(frame); };
    declineButton.onClick = [frame] { SendCommand<&Player::CmdPartyInviteDecline>(frame); };
}

}  // namespace dm
