/*
 * Adds its button to the target panel's action row and finds its target through
 * UITarget::ShownTarget, so it judges the same entity the panel shows.
 */
#include "client/panels/ui_target_trade.h"

namespace dm {

UITargetTrade::UITargetTrade(UITarget& target)
    : HudPanel(target.playerActions.Add<ui::Button>("Trade", "Trade"), Shown::WithPlayer), button(Root<ui::Button>()) {
    button.size = {70, 26};
}

void UITargetTrade::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    Entity* shown = UITarget::ShownTarget(p);
    button.visible = shown && shown->AsPlayer();
    button.interactable = p.CanStartTradeWith(shown);
    button.onClick = [frame] { SendCommand<&Player::CmdTradeRequestSend>(frame); };
}

}  // namespace dm
