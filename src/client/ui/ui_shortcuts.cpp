/*
 * Builds the menu column and rebinds its buttons every frame the bar is shown. Windows are held as
 * WidgetRefs in an array parallel to kShortcuts, so SetPanel may be called at any time and the
 * next Refresh picks the window up. The daily-rewards button stands outside that array and is
 * served by a hook that Refresh invokes last.
 */
#include "client/ui/ui_shortcuts.h"

#include <cmath>

#include "client/local_player.h"
#include "engine/core/hooks.h"
#include "world/player/player.h"

namespace dm {

namespace {

ui::Button& SmallButton(ui::Widget& parent, std::string name, std::string text) {
    auto& b = parent.Add<ui::Button>(std::move(name), std::move(text));
    b.size = {96, 26};
    return b;
}

void ToggleVisible(ui::Widget* w) {
    if (w) w->visible = !w->visible;
}

}  // namespace

void ToggleShortcuts(ui::Widget& shortcutsPanel) { shortcutsPanel.visible = !shortcutsPanel.visible; }

UIShortcuts::UIShortcuts(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Widget>("Shortcuts"), Shown::WithPlayer),
      panel_(root()),
      shortcutsButton_(SmallButton(panel_, "ShortcutsButton", "Menu")),
      shortcutsPanel_(panel_.Add<ui::Widget>("ShortcutsPanel")),
      quitButton_(SmallButton(shortcutsPanel_, "Quit", "Quit")) {
    panel_.SetAnchor(ui::Anchor::BottomRight);
    panel_.position = {-8, -8};
    panel_.size = {96, 26};
    shortcutsButton_.SetAnchor(ui::Anchor::BottomRight);
    // The row opens upwards from the menu button.
    shortcutsPanel_.SetAnchor(ui::Anchor::BottomRight);
    // The menu button is 26 high, so an offset of 30 leaves a gap of 4 above it.
    shortcutsPanel_.position = {0, -30};
    shortcutsPanel_.layout = ui::Layout::Vertical;
    shortcutsPanel_.spacing = 2;
    shortcutsPanel_.fitContent = true;
    shortcutsPanel_.size = {96, 0};
    shortcutsPanel_.visible = false;
    shortcutsButton_.onClick = [this] { ToggleShortcuts(shortcutsPanel_); };
    for (std::string_view name : kShortcuts) SmallButton(shortcutsPanel_, std::string(name), std::string(name));
    auto& daily = SmallButton(shortcutsPanel_, "DailyRewards", "Daily");
    buttonDailyRewards = &daily;
    // The initialiser list built it before the other buttons, so it would otherwise head the
    // column.
    quitButton_.MoveToFront();  // last in the column
}

bool UIShortcuts::SetPanel(std::string_view shortcut, ui::Widget* window) {
    for (size_t i = 0; i < kShortcuts.size(); ++i)
        if (kShortcuts[i] == shortcut) {
            // A null window is accepted too; the next Refresh then makes the button
            // non-interactable.
            windows_[i] = window;
            return true;
        }
    return false;
}

ui::Widget* UIShortcuts::PanelOf(std::string_view shortcut) const {
    for (size_t i = 0; i < kShortcuts.size(); ++i)
        if (kShortcuts[i] == shortcut) return windows_[i].Get();
    return nullptr;
}

ui::Button* UIShortcuts::ButtonOf(std::string_view shortcut) const {
    // Works because each button was built with its shortcut's name as widget name.
    return shortcutsPanel_.FindAs<ui::Button>(shortcut);
}

std::string UIShortcuts::QuitTooltip(double remaining) {
    if (remaining <= 0) return "Quit";
    // Rounds up, so 2.1 seconds reads "(3) Quit" and 0.2 reads "(1) Quit"; a zero is never shown
    // while the delay runs.
    return "(" + std::to_string(static_cast<int64_t>(std::ceil(remaining))) + ") Quit";
}

void UIShortcuts::Refresh(const HudFrame& frame) {
    shortcutsButton_.visible = true;
    shortcutsButton_.onClick = [this] { ToggleShortcuts(shortcutsPanel_); };
    for (size_t i = 0; i < kShortcuts.size(); ++i) {
        ui::Button* button = ButtonOf(kShortcuts[i]);
        if (!button) continue;
        ui::WidgetRef window = windows_[i];
        button->interactable = window.Get() != nullptr;
        // Captures the reference, not the raw pointer, so the window is looked up at the click and
        // a null result does nothing.
        button->onClick = [window] { ToggleVisible(window.Get()); };
    }

    const double remaining = frame.player()->remainingLogoutTime();
    quitButton_.tooltip = QuitTooltip(remaining);
    quitButton_.interactable = remaining <= 0;
    quitButton_.onClick = [this] {
        if (onQuit) onQuit();
    };

    Hooks().InvokeMany<UIShortcuts>(kClassName, *this, "Update_");
}

void UIShortcuts::Update_DailyRewards() {
    ui::Widget* button = buttonDailyRewards.Get();
    ui::WidgetRef window = panelDailyRewards;
    if (button) button->visible = window.Get() != nullptr;
    // The reference holds a plain widget, so one that is not a button gets its visibility set
    // above but no click action.
    auto* b = dynamic_cast<ui::Button*>(button);
    if (!b || !window.Get()) return;
    b->onClick = [window] { ToggleVisible(window.Get()); };
}

void RegisterShortcutsHooks() {
    // The constructor gives the daily button no action, so without this registration a click on it
    // would do nothing.
    Hooks().Register<UIShortcuts>(UIShortcuts::kClassName, "Update_", "Update_DailyRewards",
                                  [](UIShortcuts& s) { s.Update_DailyRewards(); });
}

}  // namespace dm
