/*
 * Draws a region of the world from above with dots for entities and markers for quests, and
 * provides the button that toggles it. A level marker passes through three steps: PlaceMarkers
 * gives it a ground position from the scene, ToggleMapScreen decides whether it is shown, and
 * Refresh projects it into the view. The two level lists share one index, the quest level minus 1.
 * activeRegion and lastRegion_ carry the choice of region from one opening to the next.
 */
#include "client/panels/map_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "client/panels/ui_minimap.h"
#include "client/world_view.h"
#include "content/scene_definition.h"
#include "content/scriptable_quest.h"
#include "world/monster/monster_spawn_areas.h"
#include "world/player/player.h"

namespace dm {

namespace {
constexpr float kViewSide = 400;
constexpr int kMarkerLevels = 12;  // the quest levels of the current content
}  // namespace

// A half side of 300 around x 300 covers x 0 to 600, and around x 940 it covers 640 to 1240.
// Either way 600 metres fall on 400 pixels, or 1.5 metres a pixel. The header must keep view
// declared before dots_ and markers_, which are built on it.
MapScreen::MapScreen(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("Map", "Map"), Shown::WhenOpened),
      regions{{kRiverPlainsSurface, "River Plains", {{300, 0, 300}, 300}},
              {kForsakenCanyonSurface, "Forsaken Canyon", {{940, 0, 300}, 300}}},
      questLocationMarkers(size_t(kMarkerLevels)),
      questCompleteLocationMarkers(size_t(kMarkerLevels)),
      dungeonQuestLocationMarkers(1),
      dungeonQuestCompleteLocationMarkers(1),
      panel(Root<ui::Panel>()),
      view(panel.Add<ui::Image>("Region")),
      legend(panel.Add<ui::Text>("Legend")),
      dots_(view),
      markers_(view) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {kViewSide + 16, kViewSide + 72};
    panel.visible = false;
    view.SetAnchor(ui::Anchor::Top);
    view.position = {0, 8};
    view.size = {kViewSide, kViewSide};
    // A marker is centred on its point, so one of 14 pixels on the very edge would stick out by 7.
    view.clipsChildren = true;
    legend.SetAnchor(ui::Anchor::Bottom);
    legend.position = {0, -6};
    legend.size = {kViewSide, 36};
    legend.wrap = true;
    legend.align = ui::TextAlign::Center;
    legend.scale = 0.8f;
    legend.text = "You: white, people: yellow, monsters: red, quests: gold, new quest: blue, hand in: green";
    // The close box closes the map as the button does, markers and all.
    panel.closeAction = ui::CloseAction::DoNothing;
}

void MapScreen::ToggleMapScreen(const Player* player) {
    if (!player) return;
    if (panel.visible) {
        panel.Hide();
        // With -1 the next opening picks by surface again, and falls back to lastRegion_ when no
        // region matches.
        activeRegion = -1;  // both cameras off
        for (auto& m : questLocationMarkers) m.shown = false;
        for (auto& m : questCompleteLocationMarkers) m.shown = false;
        return;
    }
    const std::string surface = SurfaceUnder(*player);
    // The region is picked at opening only; Refresh keeps any valid index, so walking onto the
    // other surface leaves the view as it is.
    for (size_t i = 0; i < regions.size(); ++i)
        if (regions[i].surface == surface) activeRegion = int(i);
    if (activeRegion < 0) activeRegion = lastRegion_;
    for (const Quest& quest : player->quests) {
        const ScriptableQuest* data = quest.FindData();
        if (quest.completed || !data) continue;
        // Dungeon quests are known by name and tested first, so that they do not also light the
        // pair of their level.
        if (std::find(dungeonQuestNames.begin(), dungeonQuestNames.end(), data->Name()) != dungeonQuestNames.end()) {
            if (!dungeonQuestLocationMarkers.empty()) dungeonQuestLocationMarkers[0].shown = true;
            if (!dungeonQuestCompleteLocationMarkers.empty()) dungeonQuestCompleteLocationMarkers[0].shown = true;
            continue;
        }
        // A level without a marker pair shows none.
        const size_t index = size_t(data->requiredLevel - 1);
        // Level 1 uses index 0 and level 12 index 11, while 13 gives 12 and is skipped. The test
        // for levels below 1 is needed because the index is unsigned and cannot show a negative
        // result.
        if (data->requiredLevel < 1 || index >= questLocationMarkers.size()) continue;
        questLocationMarkers[index].shown = true;
        if (index < questCompleteLocationMarkers.size()) questCompleteLocationMarkers[index].shown = true;
    }
    panel.Show();
}

void MapScreen::PlaceMarkers(const SceneDefinition& scene) {
    const std::vector<MonsterSpawnArea> areas = MonsterSpawnAreas(scene);
    for (size_t i = 0; i < questLocationMarkers.size(); ++i) {
        const int level = int(i) + 1;
        // Starting at the largest int lets the first area win at once. The strict comparison keeps
        // the earlier area on a tie: for level 3, areas of level 2 and then 4 both differ by 1,
        // and the first stays. Without areas the marker keeps its position.
        int best = std::numeric_limits<int>::max();
        for (const MonsterSpawnArea& a : areas)
            if (std::abs(a.level - level) < best) {
                best = std::abs(a.level - level);
                questLocationMarkers[i].position = (a.min + a.max) * 0.5f;
            }
    }
    if (!scene.startPositions.empty())
        for (auto& m : questCompleteLocationMarkers) m.position = scene.startPositions.front().position;
    questGivers.Place(scene);
}

void MapScreen::Refresh(const HudFrame& frame) {
    const Player& player = *frame.player();
    // Set anew on each refresh so that it holds a copy of the current frame. The panel must still
    // be visible when this runs, since the toggle would open a hidden one again; that is why the
    // close action does nothing by itself.
    panel.onClose = [this, frame] { ToggleMapScreen(frame.player()); };
    // Opened on a surface no camera is for: the camera last used, else the first.
    if (activeRegion < 0 || activeRegion >= int(regions.size())) activeRegion = lastRegion_;
    // Remembered while the map is open, because closing resets activeRegion. The index is used
    // unchecked on the next line, so regions must never be emptied or cut below lastRegion_.
    lastRegion_ = activeRegion;
    const MapRegion& region = regions[size_t(activeRegion)];
    panel.title = "Map: " + region.title;
    view.color = WorldPalette::Surface(region.surface);
    markers_.Begin();
    // Markers outside the region's ground are left out, not moved to the edge, since PointInView
    // then returns nothing.
    auto mark = [&](const std::vector<MapMarker>& list, Color color) {
        for (const MapMarker& m : list)
            if (m.shown)
                if (auto at = PointInView(region.ground, view.size, m.position)) markers_.Add(*at, 14, color);
    };
    mark(questLocationMarkers, Color::Hex(0xFFB020FF));
    mark(questCompleteLocationMarkers, Color::Hex(0x40E070FF));
    mark(dungeonQuestLocationMarkers, Color::Hex(0xFFB020FF));
    mark(dungeonQuestCompleteLocationMarkers, Color::Hex(0x40E070FF));
    questGivers.AddTo(markers_, region.ground, view.size, player, 12);
    markers_.End();
    dots_.Begin();
    AddEntityDots(dots_, region.ground, view.size, player, 4);
    dots_.End();
}

MapButton::MapButton(ui::Widget& parent, MapScreen& map, const ui::Widget& minimap)
    : HudPanel(parent.Add<ui::Button>("MapButton", "Map"), Shown::WithPlayer),
      button(Root<ui::Button>()),
      map_(map),
      minimap_(minimap) {
    // Left of the minimap's zoom buttons, under the latency.
    button.SetAnchor(ui::Anchor::TopRight);
    // The sum puts the button 196 pixels in from the right edge. The 30 is only a starting value,
    // as Refresh takes y from the minimap.
    button.position = {-(8 + 150 + 4 + 28 + 6), 30};
    button.size = {52, 28};
}

void MapButton::Refresh(const HudFrame& frame) {
    button.position.y = minimap_.position.y;
    // The click comes later than this refresh, so the lambda keeps its own copy of the frame; the
    // key is handled at once. Without a player the toggle does nothing.
    button.onClick = [this, frame] { map_.ToggleMapScreen(frame.player()); };
    if (frame.KeyDown(key)) map_.ToggleMapScreen(frame.player());
}

}  // namespace dm
