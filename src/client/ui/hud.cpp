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
    PlaceWindows(ui_.Root(), layer_, controls_, ui_.ScreenSize());
}

void RegisterClientHooks() {
    RegisterShortcutsHooks();
    RegisterLocalPlayerHooks();
}

}  // namespace dm
