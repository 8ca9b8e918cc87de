/*
 * Places the buff list at the top left and, on each refresh, hands it the local player and that
 * player's current time.
 */
#include "client/panels/ui_buffs.h"

namespace dm {

UIBuffs::UIBuffs(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Widget>("PlayerBuffs"), Shown::WithPlayer), panel(root()), buffs(panel) {
    // Under the health and mana bars.
    panel.SetAnchor(ui::Anchor::TopLeft);
    panel.position = {76, 60};
    panel.size = {212, 40};
}

void UIBuffs::Refresh(const HudFrame& frame) { buffs.Refresh(*frame.player(), frame.player()->Now()); }

}  // namespace dm
