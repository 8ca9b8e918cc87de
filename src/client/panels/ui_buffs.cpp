/*
 * Shows the local player's buffs through the shared BuffList, timed by that player's own Now(),
 * and hides the panel without a player.
 */
#include "client/panels/ui_buffs.h"

namespace dm {

UIBuffs::UIBuffs(ui::Widget& parent) : panel(parent.Add<ui::Widget>("PlayerBuffs")), buffs(panel) {
    // Under the health and mana bars.
    panel.SetAnchor(ui::Anchor::TopLeft);
    panel.position = {76, 60};
    panel.size = {212, 40};
}

void UIBuffs::Update(const PanelFrame& frame) {
    panel.visible = frame.player != nullptr;
    if (frame.player) buffs.Refresh(*frame.player, frame.player->Now());
}

}  // namespace dm
