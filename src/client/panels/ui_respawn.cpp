/*
 * Derives the window's visibility from the player's health on each refresh, so no other code has
 * to open or close it.
 */
#include "client/panels/ui_respawn.h"

namespace dm {

UIRespawn::UIRespawn(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("Respawn", "You died"), Shown::WithPlayer),
      panel(Root<ui::Panel>()),
      message(panel.Add<ui::Text>("Message", "Return to your respawn point.")),
      respawnButton(panel.Add<ui::Button>("RespawnButton", "Respawn")) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {260, 120};
    // Refresh would bring a closed window back while health is 0, so it offers no closing.
    panel.closable = false;
    panel.draggable = false;
    message.SetAnchor(ui::Anchor::Top);
    message.position = {0, 14};
    message.size = {230, 20};
    message.align = ui::TextAlign::Center;
    respawnButton.SetAnchor(ui::Anchor::Bottom);
    respawnButton.position = {0, -14};
    panel.visible = false;
}

void UIRespawn::Refresh(const HudFrame& frame) {
    panel.visible = frame.player()->health() == 0;
    if (!panel.visible) return;
    // The handler runs after this call and so holds a copy of frame.
    respawnButton.onClick = [frame] { SendCommand<&Player::CmdRespawn>(frame); };
}

}  // namespace dm
