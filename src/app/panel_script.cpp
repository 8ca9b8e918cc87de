#include "app/panel_script.h"

#include <string>

#include "client/window/world_screen.h"

namespace dm::app {

namespace {

// The window called `name`, null for a name the script does not know (the map is opened on its own).
ui::Panel* WindowNamed(WorldScreen& screen, const std::string& name) {
    GamePanels* p = screen.panels();
    if (!p) return nullptr;
    if (name == "inventory") return &p->inventory.panel;
    if (name == "equipment") return &p->equipment.panel;
    if (name == "skills") return &p->skills.panel;
    if (name == "character") return &p->characterInfo.panel;
    if (name == "quests") return &p->quests.panel;
    if (name == "crafting") return &p->crafting.panel;
    if (name == "party") return &p->party.panel;
    if (name == "guild") return &p->guild.panel;
    if (name == "daily") return &p->dailyRewards.panel;
    if (name == "settings" && screen.settings()) return &screen.settings()->panel;
    return nullptr;
}

std::string SetOpen(WorldScreen& screen, const std::string& name, bool open) {
    if (!screen.panels() || !screen.local()) return "there is no local player";
    if (name == "map") {
        MapScreen& map = screen.panels()->map;
        if (map.panel.visible != open) map.ToggleMapScreen(&screen.local()->player());
        return {};
    }
    ui::Panel* window = WindowNamed(screen, name);
    if (!window) return "no window called '" + name + "'";
    window->visible = open;
    return {};
}

}  // namespace

void AddPanelVerbs(WindowScript& script, WorldScreen& screen) {
    script.AddVerb("open", 1, [&screen](const std::vector<std::string>& args) { return SetOpen(screen, args[0], true); });
    script.AddVerb("close", 1, [&screen](const std::vector<std::string>& args) { return SetOpen(screen, args[0], false); });
    script.AddVerb("dismiss", 0, [&screen](const std::vector<std::string>&) -> std::string {
        if (!screen.hud()) return "there is no HUD";
        screen.hud()->narrative().panel().Hide();
        return {};
    });
}

}  // namespace dm::app
