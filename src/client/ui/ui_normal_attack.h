#pragma once
// UINormalAttack: the on-screen attack button and movement joystick (under one screen-wide container
// "NormalAttack"), shown while there is a local player. The button attacks with the class's attack skill
// (PlayerInput::NormalAttackButtonPressed); the joystick adds its deflection to the "Horizontal" and
// "Vertical" axes the walking reads, so keys and stick sum.
#include "client/ui/hud_panel.h"
#include "engine/ui/controls.h"

namespace dm {

class UINormalAttack : public HudPanel {
public:
    explicit UINormalAttack(ui::Widget& parent);

    // Takes the joystick's axes into `axes` (the frame's input state) before the player's input runs.
    void FeedAxes(ui::InputState& axes) const;

    ui::Button& button() const { return button_; }
    ui::Joystick& joystick() const { return joystick_; }

private:
    void Refresh(const HudFrame& frame) override;

    ui::Button& button_;
    ui::Joystick& joystick_;
};

}  // namespace dm
