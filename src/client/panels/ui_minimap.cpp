/*
 * Draws a square of ground around the player, with dots for entities and marks for quest givers.
 * Refresh decides first whether the map shows at all, from the surface underfoot and the room left
 * on the screen, and only then binds the zoom buttons and fills the dots. The zoom buttons change
 * orthographicSize alone, and the next Refresh that draws picks it up.
 */
#include "client/panels/ui_minimap.h"

#include <algorithm>

#include "client/world_view.h"
#include "engine/nav/nav_mesh.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

// The empty name matches neither mapped surface, so without a mesh the minimap stays hidden.
std::string SurfaceUnder(const Player& player) {
    const auto& mesh = player.world().navMesh();
    return mesh ? mesh->SurfaceNameAt(player.position()) : std::string();
}

namespace {
constexpr float kSide = 150;
constexpr float kButton = 28;
}  // namespace

UIMinimap::UIMinimap(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Widget>("Minimap"), Shown::WithPlayer),
      panel(root()),
      view(panel.Add<ui::Image>("Ground")),
      plusButton(panel.Add<ui::Button>("ZoomIn", "+")),
      minusButton(panel.Add<ui::Button>("ZoomOut", "-")),
      dots_(view) {
    // Top right, under the latency readout; the zoom buttons stand beside its lower left corner.
    panel.SetAnchor(ui::Anchor::TopRight);
    panel.position = {-8, 30};
    panel.size = {kSide + kButton + 4, kSide};
    view.SetAnchor(ui::Anchor::TopRight);
    view.size = {kSide, kSide};
    view.clipsChildren = true;
    view.blocksPointer = true;
    plusButton.SetAnchor(ui::Anchor::BottomLeft);
    // One button height and a gap of 4 above the minus button, which sits in the corner itself.
    plusButton.position = {0, -(kButton + 4)};
    plusButton.size = {kButton, kButton};
    minusButton.SetAnchor(ui::Anchor::BottomLeft);
    minusButton.size = {kButton, kButton};
}

void UIMinimap::Refresh(const HudFrame& frame) {
    const Player& player = *frame.player();
    const std::string surface = SurfaceUnder(player);
    panel.visible = surface == kRiverPlainsSurface || surface == kForsakenCanyonSurface;
    // The rectangles are those of the last layout: a frame late when the party changes.
    float top = 30;
    // A party HUD without height moves nothing. One at y 30 and 100 high puts the map at 138, so
    // its lower edge is at 288; a `limit` starting at 290 then hides it, since 288 is past 282.
    if (giveWayTo && giveWayTo->VisibleInHierarchy() && giveWayTo->ScreenRect().h > 0)
        top = giveWayTo->ScreenRect().y + giveWayTo->ScreenRect().h + 8;
    panel.position.y = top;
    if (limit && limit->VisibleInHierarchy() && top + panel.size.y > limit->ScreenRect().y - 8) panel.visible = false;
    if (!panel.visible) return;
    plusButton.onClick = [this] { ZoomIn(); };
    minusButton.onClick = [this] { ZoomOut(); };
    static_cast<ui::Image&>(view).color = WorldPalette::Surface(surface).WithAlpha(0.9f);
    // At size 25 the 75 units from the middle to an edge stand for 25 metres, 3 units a metre.
    const GroundView ground{player.position(), orthographicSize};
    dots_.Begin();
    if (questGivers) questGivers->AddTo(dots_, ground, view.size, player, 9);
    AddEntityDots(dots_, ground, view.size, player, 5);
    dots_.End();
}

}  // namespace dm
