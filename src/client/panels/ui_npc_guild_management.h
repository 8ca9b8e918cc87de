#pragma once
// UINpcGuildManagement: creating and terminating a guild at an NPC that offers it, opened from the NPC's
// dialogue and closed as soon as the local player's target is no such NPC within interaction range. The
// name input takes NameMaxLength characters while the player is in no guild and can pay the price;
// "Create" sends a valid name and clears the input; "Terminate" works for a master alone in the guild.
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UINpcGuildManagement : public HudPanel {
public:
    explicit UINpcGuildManagement(ui::Widget& parent);
    // Opens the window; the next Update closes it again unless a guild manager is within reach.
    void Show() { panel.Show(); }

    // Whether `player` targets an NPC offering guild management within its interaction range.
    static bool ManagerInRange(const Player& player);

    ui::Panel& panel;
    ui::InputField& nameInput;
    ui::Text& priceText;
    ui::Button& createButton;
    ui::Button& terminateButton;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
