#include "client/ui/hud.h"

#include "client/local_player.h"

namespace dm {

namespace {

// A layer that covers the screen and lets the pointer through where nothing of it is.
ui::Widget& Layer(ui::Widget& root, const char* name) {
    auto& layer = root.Add<ui::Widget>(name);
    layer.fillParent = true;
    return layer;
}

}  // namespace

Hud::Hud(ui::UiContext& ui, std::function<LocalPlayer*()> local)
    : hudLayer_(Layer(ui.Root(), "Hud")),
      windows_(ui.Root()),
      attack_(hudLayer_),
      skillbar_(hudLayer_),
      shortcuts_(hudLayer_),
      narrative_(windows_),
      popup_(windows_),
      confirmation_(windows_) {
    RegisterSkillbarDragAndDrop(dragAndDrop_);
    dragAndDrop_.Connect(ui, std::move(local));
}

void Hud::Update(const HudFrame& frame) {
    attack_.Update(frame);
    skillbar_.Update(frame);
    shortcuts_.Update(frame);
    narrative_.Update(frame);
    for (auto& panel : panels_) panel->Update(frame);
}

void RegisterClientHooks() {
    RegisterShortcutsHooks();
    RegisterLocalPlayerHooks();
}

}  // namespace dm
