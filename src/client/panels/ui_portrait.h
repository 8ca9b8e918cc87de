#pragma once
// UIPortrait: the local player's portrait in the top left corner.
#include <string>

#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

// The icon a player's portrait shows: its class, so each class has its own face.
std::string PortraitIcon(const Player& player);

class UIPortrait : public HudPanel {
public:
    explicit UIPortrait(ui::Widget& parent);

    ui::Image& panel;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
