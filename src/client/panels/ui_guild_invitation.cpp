/*
 * Shows or hides a small popup according to guildInviteFrom on the local player, where an empty
 * name means no invitation. Accept and decline send a command and leave the panel alone; it
 * disappears when a later Refresh finds the name empty.
 */
#include "client/panels/ui_guild_invitation.h"

namespace dm {

UIGuildInvitation::UIGuildInvitation(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("GuildInvitation", "Guild invitation"), Shown::WithPlayer),
      panel(Root<ui::Panel>()),
      message(panel.Add<ui::Text>("Message")),
      acceptButton(panel.Add<ui::Button>("Accept", "Accept")),
      declineButton(panel.Add<ui::Button>("Decline", "Decline")) {
    panel.SetAnchor(ui::Anchor::Top);
    panel.position = {0, 90};
    panel.size = {300, 110};
    // Without a close button, the invitation is dismissed by answering it or by the name being
    // cleared.
    panel.closable = false;
    message.SetAnchor(ui::Anchor::Top);
    message.position = {0, 10};
    message.size = {280, 20};
    message.align = ui::TextAlign::Center;
    acceptButton.SetAnchor(ui::Anchor::BottomLeft);
    acceptButton.position = {20, -12};
    acceptButton.size = {110, 28};
    declineButton.SetAnchor(ui::Anchor::BottomRight);
    declineButton.position = {-20, -12};
    declineButton.size = {110, 28};
    panel.visible = false;
}

void UIGuildInvitation::Refresh(const HudFrame& frame) {
    const std::string& inviter = frame.player()->guildInviteFrom.get();
    // Visibility is set here, overriding the hidden start from the constructor; when there is no
    // inviter, the text and handlers stay untouched.
    panel.visible = !inviter.empty();
    if (!panel.visible) return;
    message.text = inviter + " invites you to a guild.";
    acceptButton.onClick = [frame] { SendCommand<&Player::CmdGuildInviteAccept>(frame); };
    declineButton.onClick = [frame] { SendCommand<&Player::CmdGuildInviteDecline>(frame); };
}

}  // namespace dm
