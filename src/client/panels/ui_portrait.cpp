#include "client/panels/ui_portrait.h"

namespace dm {

std::string PortraitIcon(const Player& player) { return player.className; }

UIPortrait::UIPortrait(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Image>("Portrait"), Shown::WithPlayer), panel(Root<ui::Image>()) {
    panel.SetAnchor(ui::Anchor::TopLeft);
    panel.position = {8, 8};
    panel.size = {60, 60};
}

void UIPortrait::Refresh(const HudFrame& frame) { panel.icon = PortraitIcon(*frame.player()); }

}  // namespace dm
