/*
 * Open stores the target's name and shows the window; Refresh turns the name into an index and
 * hands it to the save button, which sends it and hides the window.
 */
#include "client/panels/ui_respawn_save.h"

#include "world/game_world.h"

namespace dm {

UIRespawnSave::UIRespawnSave(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("RespawnSave", "Respawn point"), Shown::WhenOpened),
      panel(Root<ui::Panel>()),
      message(panel.Add<ui::Text>("Message", "Return here when you die?")),
      buttonSave(panel.Add<ui::Button>("Save", "Save")) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {260, 110};
    message.SetAnchor(ui::Anchor::Top);
    message.position = {0, 14};
    message.size = {236, 20};
    message.align = ui::TextAlign::Center;
    buttonSave.SetAnchor(ui::Anchor::Bottom);
    buttonSave.position = {0, -12};
    panel.visible = false;
}

void UIRespawnSave::Open(const std::string& target) {
    respawnTarget = target;
    panel.Show();
    panel.MoveToFront();
}

void UIRespawnSave::Refresh(const HudFrame& frame) {
    Player& p = *frame.player();
    // Without a world there are no respawn points to search, and the button keeps its earlier
    // handler.
    if (!p.HasWorld()) return;
    // Looked up on each refresh, so a new target takes effect with the next one.
    const int32_t index = p.world().respawn().GetRespawntargetInd(respawnTarget);
    buttonSave.onClick = [this, frame, index] {
        SendCommand<&Player::CmdRespawnUpdate>(frame, index);
        panel.Hide();
    };
}

}  // namespace dm
