#pragma once
// The item popup the inventory and equipment panels open on a click on a filled slot: the item's
// image and tooltip and one action button, whose label, condition and action the opening panel gives.
#include <functional>
#include <string>

#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIItemPopup : public HudPanel {
public:
    explicit UIItemPopup(ui::Widget& parent);

    // Opens with the slot's image and tooltip. The button is interactable while `canAct` holds (never
    // without one); `action` runs on it and then the popup closes.
    void Show(const std::string& icon, const std::string& text, std::function<bool()> canAct,
              std::function<void()> action);
    void Hide() { panel.Hide(); }

    ui::Panel& panel;
    ui::Image& image;
    ui::Text& text;
    ui::Button& actionButton;

private:
    // Keeps the button true to `canAct` while open (a potion drunk, a cooldown run out).
    void Refresh(const HudFrame& frame) override;

    std::function<bool()> canAct_;
};

}  // namespace dm
