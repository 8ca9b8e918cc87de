/*
 * Gives window scripts verbs that open, close and check the game's windows on a WorldScreen. Each
 * verb returns an empty string on success and otherwise the reason it failed. Names are resolved
 * to panels in one place, which both the open and close verbs and the layout check use; the map is
 * handled apart from the rest.
 */
#include "app/panel_script.h"

#include <string>
#include <utility>
#include <vector>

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
    if (name == "upgrade") return &p->upgrade.panel;
    if (name == "mall") return &p->itemMall.panel;
    if (name == "storage") return &p->storage.panel;
    // The settings window belongs to the screen and not to the panels, and it may not exist yet;
    // then the name counts as unknown.
    if (name == "settings" && screen.settings()) return &screen.settings()->panel;
    return nullptr;
}

// Both the panels and the local player must exist, even for windows that do not use the player,
// because the map branch dereferences both.
std::string SetOpen(WorldScreen& screen, const std::string& name, bool open) {
    if (!screen.panels() || !screen.local()) return "there is no local player";
    if (name == "map") {
        MapScreen& map = screen.panels()->map;
        // The map offers a toggle, so it is called only when the state differs; opening an open
        // map leaves it open.
        if (map.panel.visible != open) map.ToggleMapScreen(&screen.local()->player());
        return {};
    }
    ui::Panel* window = WindowNamed(screen, name);
    if (!window) return "no window called '" + name + "'";
    window->visible = open;
    return {};
}

// The windows CheckLayout visits. A name added to WindowNamed must be added here too, or the check
// passes that window by.
constexpr const char* kWindowNames[] = {"inventory", "equipment", "skills", "character", "quests", "crafting",
                                        "party", "guild", "daily", "upgrade", "mall", "storage", "settings"};

// The cast drops fractions: x 10.6, y 20, w 300, h 200 reads 10,20 300x200.
std::string Describe(const ui::Rect& r) {
    return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h));
}

// Every open window lies inside the screen and clear of the HUD's controls; the first fault found.
std::string CheckLayout(WorldScreen& screen) {
    GamePanels* p = screen.panels();
    Hud* hud = screen.hud();
    if (!p || !hud) return "there is no HUD";
    std::vector<std::pair<std::string, const ui::Widget*>> windows;
    for (const char* name : kWindowNames) windows.emplace_back(name, WindowNamed(screen, name));
    // Added by hand, since WindowNamed returns null for the map.
    windows.emplace_back("map", &p->map.panel);
    const Vector2 size = hud->context().ScreenSize();
    for (const auto& [name, window] : windows) {
        // Null stands for a window that does not exist, such as absent settings, and is skipped
        // like a closed one.
        if (!window || !window->VisibleInHierarchy()) continue;
        const ui::Rect& r = window->ScreenRect();
        // Touching an edge is allowed: on a screen 1280 wide, a window 300 wide fits at x 980 and
        // fails at 981.
        if (r.x < 0 || r.y < 0 || r.x + r.w > size.x || r.y + r.h > size.y)
            return "the " + name + " window (" + Describe(r) + ") leaves the screen";
        // Windows are compared with visible HUD controls only, so two open windows may overlap
        // each other without a fault.
        for (const HudControl& control : hud->controls())
            if (control.widget->VisibleInHierarchy() && Overlaps(r, control.widget->ScreenRect()))
                return "the " + name + " window (" + Describe(r) + ") covers the " + control.name + " (" +
                       Describe(control.widget->ScreenRect()) + ")";
    }
    return {};
}

}  // namespace

// The verbs capture the screen by reference, so it must outlive every run of the script that uses
// them.
void AddPanelVerbs(WindowScript& script, WorldScreen& screen) {
    script.AddVerb("open", 1, [&screen](const std::vector<std::string>& args) { return SetOpen(screen, args[0], true); });
    script.AddVerb("close", 1, [&screen](const std::vector<std::string>& args) { return SetOpen(screen, args[0], false); });
    script.AddVerb("check-layout", 0, [&screen](const std::vector<std::string>&) { return CheckLayout(screen); });
    // The return type is spelled out because a lambda cannot deduce one from return {}.
    script.AddVerb("dismiss", 0, [&screen](const std::vector<std::string>&) -> std::string {
        if (!screen.hud()) return "there is no HUD";
        screen.hud()->narrative().panel().Hide();
        return {};
    });
}

}  // namespace dm::app
