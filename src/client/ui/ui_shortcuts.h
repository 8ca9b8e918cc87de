#pragma once
// UIShortcuts: the bar of shortcut buttons in the bottom right corner. The menu button (ToggleShortcuts)
// shows and hides the row of buttons; each of them shows and hides its game window (inventory,
// equipment, skills, character info, quests, crafting, party, guild, item mall, settings), which the
// panel that builds the window hands over with SetPanel. The quit button waits out the combat-logout
// delay: its tooltip counts the seconds down, "(3) Quit", and it works only once they are over. After
// that the bar's "Update_" hooks of class "UIShortcuts" run; the one registered here makes the
// daily-rewards button toggle its window once both are set.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "client/ui/hud_panel.h"
#include "engine/ui/controls.h"
#include "engine/ui/widget.h"

namespace dm {

class UIShortcuts : public HudPanel {
public:
    // The class name of its hook lists.
    static constexpr char kClassName[] = "UIShortcuts";
    // The shortcut buttons by name, in bar order; SetPanel takes these names.
    static constexpr std::array<std::string_view, 10> kShortcuts = {
        "Inventory", "Equipment", "Skills", "CharacterInfo", "Quests",
        "Crafting",  "Party",     "Guild",  "ItemMall",      "Settings"};

    explicit UIShortcuts(ui::Widget& parent);

    // The window the shortcut of that name toggles; false for a name that is not a shortcut.
    bool SetPanel(std::string_view shortcut, ui::Widget* window);
    ui::Widget* PanelOf(std::string_view shortcut) const;
    ui::Button* ButtonOf(std::string_view shortcut) const;

    // The quit button's tooltip for `remaining` seconds of logout delay.
    static std::string QuitTooltip(double remaining);

    ui::Widget& panel() const { return panel_; }
    ui::Button& shortcutsButton() const { return shortcutsButton_; }
    ui::Widget& shortcutsPanel() const { return shortcutsPanel_; }
    ui::Button& quitButton() const { return quitButton_; }

    // What quitting does: leave the world through the connection manager. Unset: the button does nothing.
    std::function<void()> onQuit;
    ui::WidgetRef buttonDailyRewards;
    ui::WidgetRef panelDailyRewards;

    // Hook member: the daily-rewards button toggles its window, when both are set.
    void Update_DailyRewards();

private:
    void Refresh(const HudFrame& frame) override;

    ui::Widget& panel_;
    ui::Button& shortcutsButton_;
    ui::Widget& shortcutsPanel_;
    ui::Button& quitButton_;
    std::array<ui::WidgetRef, kShortcuts.size()> windows_;
};

// ToggleShortcuts: the menu button's action.
void ToggleShortcuts(ui::Widget& shortcutsPanel);

// Registers UIShortcuts' hook members: Update_DailyRewards. Repeating it changes nothing.
void RegisterShortcutsHooks();

}  // namespace dm
