#pragma once
// UIHealthMana: the local player's health and mana bars, each with "value / maximum".
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIHealthMana : public HudPanel {
public:
    explicit UIHealthMana(ui::Widget& parent);

    ui::Widget& panel;
    ui::Bar& healthBar;
    ui::Bar& manaBar;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
