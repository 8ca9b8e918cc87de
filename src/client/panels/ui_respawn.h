#pragma once
// UIRespawn: while the local player lies dead, a window whose button asks the server to respawn it.
#include "client/panels/panel_frame.h"
#include "engine/ui/ui.h"

namespace dm {

class UIRespawn {
public:
    explicit UIRespawn(ui::Widget& parent);
    void Update(const PanelFrame& frame);

    ui::Panel& panel;
    ui::Text& message;
    ui::Button& respawnButton;
};

}  // namespace dm
