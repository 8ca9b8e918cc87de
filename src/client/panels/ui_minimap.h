#pragma once
// UIMinimap: the ground around the local player seen from above, in the top right corner under the
// latency, with the entities near it as dots. Shown only while the player stands on one of the mapped
// regions; the plus button zooms in and the minus button out, in steps, between zoomMin and zoomMax
// (metres from the middle to an edge: the orthographic size of a camera looking straight down). It
// stands under the party HUD while that shows members.
#include <algorithm>
#include <string>

#include "client/panels/map_dots.h"
#include "client/panels/quest_givers.h"
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

// The surfaces the minimap and the map know.
inline constexpr const char* kRiverPlainsSurface = "RiverPlainsTerrain";
inline constexpr const char* kForsakenCanyonSurface = "ForsakenCanyonTerrain";

// The name of the walkable surface under the player; empty without a navigation mesh.
std::string SurfaceUnder(const Player& player);

class UIMinimap : public HudPanel {
public:
    explicit UIMinimap(ui::Widget& parent);

    void ZoomIn() { orthographicSize = std::max(orthographicSize - zoomStepSize, zoomMin); }
    void ZoomOut() { orthographicSize = std::min(orthographicSize + zoomStepSize, zoomMax); }

    float zoomMin = 5;
    float zoomMax = 50;
    float zoomStepSize = 5;
    float orthographicSize = 25;
    // The party HUD shares the top right corner: the minimap stands below it, and hides where that would
    // bring it down onto `limit` (the attack button) on a short screen.
    const ui::Widget* giveWayTo = nullptr;
    const ui::Widget* limit = nullptr;
    // The NPCs with a quest for the player, marked under their dots; none: no marks.
    const QuestGivers* questGivers = nullptr;

    ui::Widget& panel;
    ui::Widget& view;  // the ground, clipped to the square
    ui::Button& plusButton;
    ui::Button& minusButton;

private:
    void Refresh(const HudFrame& frame) override;
    MapDots dots_;
};

}  // namespace dm
