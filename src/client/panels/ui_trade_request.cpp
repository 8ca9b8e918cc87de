/*
 * Shows or hides the invitation from tradeRequestFrom and the player's state on each refresh. The
 * buttons only send a command; the window goes when those values change, not on the click itself.
 */
#include "client/panels/ui_trade_request.h"

namespace dm {

UITradeRequest::UITradeRequest(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("TradeRequest", "Trade request"), Shown::WithPlayer),
      panel(Root<ui::Panel>()),
      nameText(panel.Add<ui::Text>("Name")),
      acceptButton(panel.Add<ui::Button>("Accept", "Accept")),
      declineButton(panel.Add<ui::Button>("Decline", "Decline")) {
    panel.SetAnchor(ui::Anchor::Top);
    panel.position = {0, 90};
    panel.size = {260, 110};
    // An invitation is answered with one of the buttons; Refresh would show a closed window again
    // while it stands.
    panel.closable = false;
    nameText.SetAnchor(ui::Anchor::Top);
    nameText.position = {0, 12};
    nameText.size = {240, 20};
    nameText.align = ui::TextAlign::Center;
    acceptButton.SetAnchor(ui::Anchor::BottomLeft);
    acceptButton.position = {12, -10};
    acceptButton.size = {110, 28};
    declineButton.SetAnchor(ui::Anchor::BottomRight);
    declineButton.position = {-12, -10};
    declineButton.size = {110, 28};
    panel.visible = false;
}

void UITradeRequest::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    panel.visible = !p.tradeRequestFrom.get().empty() && p.state() != states::kTrading;
    if (!panel.visible) return;
    nameText.text = p.tradeRequestFrom.get();
    // Set only while shown; each handler keeps its own copy of frame for the later click.
    acceptButton.onClick = [frame] { SendCommand<&Player::CmdTradeRequestAccept>(frame); };
    declineButton.onClick = [frame] { SendCommand<&Player::CmdTradeRequestDecline>(frame); };
}

}  // namespace dm
