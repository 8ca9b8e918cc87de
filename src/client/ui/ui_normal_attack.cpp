/*
 * Builds the button and stick hidden, then each frame shows them and binds the click to that
 * frame's local player, while FeedAxes passes the stick's deflection on as virtual axes.
 */
#include "client/ui/ui_normal_attack.h"

#include "client/local_player.h"

namespace dm {

UINormalAttack::UINormalAttack(ui::Widget& parent)
    : button_(parent.Add<ui::Button>("AttackButton", "Attack")), joystick_(parent.Add<ui::Joystick>("Joystick")) {
    button_.size = {96, 96};
    button_.SetAnchor(ui::Anchor::BottomRight);
    button_.position = {-120, -72};
    joystick_.SetAnchor(ui::Anchor::BottomLeft);
    joystick_.position = {24, -24};
    button_.visible = joystick_.visible = false;
}

void UINormalAttack::Update(const HudFrame& frame) {
    LocalPlayer* local = frame.local;
    button_.visible = joystick_.visible = local != nullptr;
    button_.onClick = [local] {
        if (local) local->input().NormalAttackButtonPressed();
    };
}

void UINormalAttack::FeedAxes(ui::InputState& axes) const {
    // A hidden joystick feeds zero rather than skipping the call, so no earlier deflection stays
    // on the axes.
    const Vector2 v = joystick_.visible ? joystick_.Value() : Vector2();
    axes.SetVirtualAxis("Horizontal", v.x);
    axes.SetVirtualAxis("Vertical", v.y);
}

}  // namespace dm
