#pragma once
// UIRespawnSave: the confirmation of saving a respawn point, opened by the NPC dialogue's respawn-save
// button with the NPC it was pressed at (the respawn target). Its save button sends the index of that
// NPC among the world's respawn points (the first point when it is none of them) and closes.
#include <string>

#include "client/ui/hud_panel.h"
#include "engine/ui/controls.h"
#include "engine/ui/panel.h"
#include "engine/ui/visuals.h"

namespace dm {

class UIRespawnSave : public HudPanel {
public:
    explicit UIRespawnSave(ui::Widget& parent);
    // Opens the panel for the respawn target named `target`.
    void Open(const std::string& target);

    ui::Panel& panel;
    ui::Text& message;
    ui::Button& buttonSave;
    std::string respawnTarget;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
