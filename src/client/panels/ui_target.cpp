/*
 * Follows the target on each refresh: ShownTarget picks the entity, and name, health, buffs and
 * the row of player actions are filled from it; with no entity the panel hides and the rest is
 * left as it was.
 */
#include "client/panels/ui_target.h"

namespace dm {

// partyInvite is built inside playerActions, so playerActions must stay declared before it.
UITarget::UITarget(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Widget>("Target"), Shown::WithPlayer),
      panel(root()),
      nameText(panel.Add<ui::Text>("Name")),
      healthBar(panel.Add<ui::Bar>("Health")),
      buffs(panel, "TargetBuffs"),
      playerActions(panel.Add<ui::Widget>("PlayerActions")),
      partyInvite(playerActions) {
    // Top middle, clear of the player's own bars on the left and the latency on the right.
    panel.SetAnchor(ui::Anchor::Top);
    panel.position = {0, 8};
    panel.size = {220, 0};
    panel.layout = ui::Layout::Vertical;
    panel.spacing = 3;
    panel.fitContent = true;
    nameText.size = {220, 18};
    nameText.align = ui::TextAlign::Center;
    nameText.backing = Color::Black().WithAlpha(0.6f);  // over the world and its names
    healthBar.size = {220, 16};
    playerActions.layout = ui::Layout::Horizontal;
    playerActions.spacing = 4;
    playerActions.fitContent = true;
    playerActions.size = {0, 28};
    panel.visible = false;
}

Entity* UITarget::ShownTarget(const Player& player) {
    Entity* shown = player.nextTarget() ? player.nextTarget() : player.target();
    // A nextTarget that is the player itself gives null even when target is another entity.
    return shown == &player ? nullptr : shown;
}

void UITarget::Refresh(const HudFrame& frame) {
    Entity* target = ShownTarget(*frame.player());
    panel.visible = target != nullptr;
    if (!target) return;
    nameText.text = target->name();
    healthBar.value = target->HealthPercent();
    buffs.Refresh(*target, frame.player()->Now());
    // Hidden for anything but a player, and also while the row has no button.
    playerActions.visible = dynamic_cast<Player*>(target) != nullptr && playerActions.ChildCount() > 0;
    partyInvite.Refresh(frame, target);
}

}  // namespace dm
