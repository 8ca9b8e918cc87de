#pragma once
// UIPetStatus: the local player's pet while one is out: its name, level, health and experience, the
// switches for attacking what the player hits and defending the player, and the button that sends it
// away (usable while both stand or walk).
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIPetStatus : public HudPanel {
public:
    explicit UIPetStatus(ui::Widget& parent);

    ui::Widget& panel;
    ui::Text& nameText;
    ui::Bar& healthBar;
    ui::Bar& experienceBar;
    ui::Toggle& autoAttack;
    ui::Toggle& defendOwner;
    ui::Button& unsummon;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
