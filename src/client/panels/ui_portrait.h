#pragma once
// UIPortrait: the local player's portrait in the top left corner.
#include <string>

#include "client/panels/panel_frame.h"
#include "engine/ui/ui.h"

namespace dm {

// The icon a player's portrait shows: its class, so each class has its own face.
std::string PortraitIcon(const Player& player);

class UIPortrait {
public:
    explicit UIPortrait(ui::Widget& parent);
    void Update(const PanelFrame& frame);

    ui::Image& panel;
};

}  // namespace dm
