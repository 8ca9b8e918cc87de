/*
 * Picks the portrait image by the player's class name each frame and hides it without a player,
 * leaving the last icon in place.
 */
#include "client/panels/ui_portrait.h"

namespace dm {

std::string PortraitIcon(const Player& player) { return player.className; }

UIPortrait::UIPortrait(ui::Widget& parent) : panel(parent.Add<ui::Image>("Portrait")) {
    panel.SetAnchor(ui::Anchor::TopLeft);
    panel.position = {8, 8};
    panel.size = {60, 60};
}

void UIPortrait::Update(const PanelFrame& frame) {
    panel.visible = frame.player != nullptr;
    if (frame.player) panel.icon = PortraitIcon(*frame.player);
}

}  // namespace dm
