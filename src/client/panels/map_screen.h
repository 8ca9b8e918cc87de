#pragma once
// MapScreen: the world map window (MapButton opens it). It shows one of two
// region views, the river plains or the canyon, chosen when it opens by the surface the player stands
// on, with the player and what is near as dots and a marker pair for every quest the player has not
// completed: where the quest is done and where it is handed in, one pair per quest level (the dungeon's
// quests share one pair). Closing it hides every level's markers. The NPCs with a quest for the player
// to take or hand in are marked where they stand (QuestGivers).
#include <string>
#include <vector>

#include "client/panels/map_dots.h"
#include "client/panels/quest_givers.h"
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class SceneDefinition;

// A map camera: the region it looks down on and the surface it belongs to.
struct MapRegion {
    std::string surface;
    std::string title;
    GroundView ground;
};

// A marker object on the map: a ground point, shown or not.
struct MapMarker {
    Vector3 position;
    bool shown = false;
};

class MapScreen : public HudPanel {
public:
    explicit MapScreen(ui::Widget& parent);

    // Opens or closes the map, lighting the markers of the player's open quests; nothing without a player.
    void ToggleMapScreen(const Player* player);
    // Quest markers from the scene: the marker of level L at the spawn area of the monsters nearest that
    // level, the hand-in markers at the first start position (the town); and the quest givers.
    void PlaceMarkers(const SceneDefinition& scene);

    // Index into regions of the camera that is on; -1 for none.
    int activeRegion = 0;
    std::vector<MapRegion> regions;
    std::vector<MapMarker> questLocationMarkers;          // by quest level - 1
    std::vector<MapMarker> questCompleteLocationMarkers;  // by quest level - 1
    std::vector<std::string> dungeonQuestNames;
    std::vector<MapMarker> dungeonQuestLocationMarkers;          // the first is used
    std::vector<MapMarker> dungeonQuestCompleteLocationMarkers;  // the first is used
    QuestGivers questGivers;

    ui::Panel& panel;
    ui::Image& view;
    ui::Text& legend;

private:
    void Refresh(const HudFrame& frame) override;
    MapDots dots_;
    MapDots markers_;
    int lastRegion_ = 0;
};

// The map button beside the minimap, shown once there is a local player; it and the M key toggle the map.
class MapButton : public HudPanel {
public:
    // Left of the minimap's zoom buttons, at the minimap's height.
    MapButton(ui::Widget& parent, MapScreen& map, const ui::Widget& minimap);

    ui::Button& button;
    ui::KeyCode key = ui::KeyCode::M;

private:
    void Refresh(const HudFrame& frame) override;
    MapScreen& map_;
    const ui::Widget& minimap_;
};

}  // namespace dm
