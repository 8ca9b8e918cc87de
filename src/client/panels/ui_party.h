#pragma once
// UIParty (hot key P): the local player's party. The member count over the capacity, one row per member
// in member order (name, master mark; class icon, level, guild, health and mana for members this client
// sees) with the row's action: the master dismisses on its own row, a member leaves on its own row, the
// master kicks on another's row. The share toggles show the party's flags; only the master can change
// them, and a refresh from the record sends nothing.
#include <string>

#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIParty : public HudPanel {
public:
    explicit UIParty(ui::Widget& parent);

    // Row i's parts.
    ui::Text& NameText(size_t row) const;
    ui::Text& DetailsText(size_t row) const;
    ui::Image& ClassIcon(size_t row) const;
    ui::Bar& HealthBar(size_t row) const;
    ui::Bar& ManaBar(size_t row) const;
    ui::Button& ActionButton(size_t row) const;

    static constexpr float kRowHeight = 34;

    ui::Panel& panel;
    ui::Text& countText;
    ui::Widget& members;
    ui::Toggle& experienceShareToggle;
    ui::Toggle& goldShareToggle;

private:
    void Refresh(const HudFrame& frame) override;
    void RefreshRow(const HudFrame& frame, const Party& party, size_t row);

    ui::Widget rowPrototype_;
};

}  // namespace dm
