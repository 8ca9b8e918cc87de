#pragma once
// UIRespawn: while the local player lies dead, a window whose button asks the server to respawn it.
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIRespawn : public HudPanel {
public:
    explicit UIRespawn(ui::Widget& parent);

    ui::Panel& panel;
    ui::Text& message;
    ui::Button& respawnButton;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
