/*
 * Builds the HUD's pieces and refreshes them once per frame. Update stores the frame in last_,
 * which the drag callbacks hold by reference, then updates the panels, lays out the widgets and
 * places the windows.
 */
#include "client/ui/hud.h"

#include "client/ui/ui_utils.h"

namespace dm {

Hud::Hud(ui::UiContext& ui)
    : ui_(ui),
      layer_(UIUtils::ScreenWide(ui.Root(), "Hud")),
      windows_(ui.Root()),
      attack_(layer_),
      skillbar_(layer_),
      shortcuts_(layer_),
      narrative_(windows_),
      popup_(windows_),
      confirmation_(windows_) {
    RegisterSkillbarDragAndDrop(dragAndDrop_);
    dragAndDrop_.Connect(ui, last_);
    AddControl("joystick", attack_.joystick());
    AddControl("attack button", attack_.button());
    AddControl("skillbar", skillbar_.panel());
    AddControl("skillbar", skillbar_.panel2());
    AddControl("menu button", shortcuts_.shortcutsButton());
}

void Hud::Update(const HudFrame& frame) {
    last_ = frame;
    HudPanel* const own[] = {&attack_, &skillbar_, &shortcuts_, &narrative_};
    for (HudPanel* panel : own) panel->Update(frame);
    for (auto& panel : panels_) panel->Update(frame);
    ui_.Layout();
    // Layout has run, so placement sees this frame's sizes. The predicate is true for a window
    // that was not shown after the previous Update, which is why shownWindows_ is rebuilt only
    // afterwards.
    PlaceWindows(ui_.Root(), layer_, controls_, ui_.ScreenSize(), [this](const ui::Widget& window) {
        for (const ui::WidgetRef& shown : shownWindows_)
            if (shown == &window) return false;
        return true;
    });
    shownWindows_.clear();
    for (const auto& child : ui_.Root().Children())
        if (child->visible && child.get() != &layer_) shownWindows_.emplace_back(child.get());
}

void RegisterClientHooks() {
    RegisterShortcutsHooks();
    RegisterLocalPlayerHooks();
}

}  // namespace dm
