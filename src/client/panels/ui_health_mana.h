#pragma once
// UIHealthMana: the local player's health and mana bars, each with "value / maximum".
#include "client/panels/panel_frame.h"
#include "engine/ui/ui.h"

namespace dm {

class UIHealthMana {
public:
    explicit UIHealthMana(ui::Widget& parent);
    void Update(const PanelFrame& frame);

    ui::Widget& panel;
    ui::Bar& healthBar;
    ui::Bar& manaBar;
};

}  // namespace dm
