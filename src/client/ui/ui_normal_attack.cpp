#include "client/ui/ui_normal_attack.h"

#include "client/local_player.h"
#include "client/ui/ui_utils.h"

namespace dm {

UINormalAttack::UINormalAttack(ui::Widget& parent)
    : HudPanel(UIUtils::ScreenWide(parent, "NormalAttack"), Shown::WithPlayer),
      button_(root().Add<ui::Button>("AttackButton", "Attack")),
      joystick_(root().Add<ui::Joystick>("Joystick")) {
    // Both above the skillbar, which spans most of a phone's width; the button left of the menu's column.
    button_.size = {96, 96};
    button_.SetAnchor(ui::Anchor::BottomRight);
    button_.position = {-120, -90};
    joystick_.SetAnchor(ui::Anchor::BottomLeft);
    joystick_.position = {24, -90};
    root().visible = false;
}

void UINormalAttack::Refresh(const HudFrame& frame) {
    button_.onClick = [local = frame.local] { local->input().NormalAttackButtonPressed(); };
}

void UINormalAttack::FeedAxes(ui::InputState& axes) const {
    const Vector2 v = root().visible ? joystick_.Value() : Vector2();
    axes.SetVirtualAxis("Horizontal", v.x);
    axes.SetVirtualAxis("Vertical", v.y);
}

}  // namespace dm
