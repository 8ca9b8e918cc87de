#pragma once
// UICharacterInfo: the local player's combat values and attributes (toggled with T), with buttons that
// spend an attribute point on strength or intelligence while there are points to spend.
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UICharacterInfo : public HudPanel {
public:
    explicit UICharacterInfo(ui::Widget& parent);

    ui::Panel& panel;
    // Value texts, each beside its label.
    ui::Text& damageText;
    ui::Text& defenseText;
    ui::Text& healthText;
    ui::Text& manaText;
    ui::Text& criticalText;
    ui::Text& blockText;
    ui::Text& speedText;
    ui::Text& levelText;
    ui::Text& experienceText;
    ui::Text& skillExperienceText;
    ui::Text& strengthText;
    ui::Text& intelligenceText;
    ui::Button& strengthButton;
    ui::Button& intelligenceButton;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
