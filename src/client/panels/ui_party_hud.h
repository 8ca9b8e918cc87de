#pragma once
// UIPartyHUD: while the local player is in a party, a slot for each other member in the top right corner:
// name and master mark, and for members this client sees their class icon, health and mana, with a click
// targeting them. Icon and bars fade with distance: their alpha is FadeAlpha(distance / the member's
// visibility range); a member out of view counts as infinitely far, over the local player's range.
#include <cstddef>

#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIPartyHUD : public HudPanel {
public:
    explicit UIPartyHUD(ui::Widget& parent);

    // The fade: fully drawn up to half the range, then fading to a quarter at the range and beyond.
    static float FadeAlpha(float distanceOverRange);
    // The alpha for a member `distance` away whose visibility range is `range` (0 or less: no fade).
    static float MemberAlpha(float distance, float range);

    // How far clients see other players: the server's interest range, the same for every player.
    float visibilityRange = 100;

    ui::Button& SlotButton(size_t slot) const;
    ui::Text& NameText(size_t slot) const;
    ui::Image& ClassIcon(size_t slot) const;
    ui::Bar& HealthBar(size_t slot) const;
    ui::Bar& ManaBar(size_t slot) const;

    ui::Widget& panel;

private:
    void Refresh(const HudFrame& frame) override;

    ui::Widget slotPrototype_;
};

}  // namespace dm
