#pragma once
// The item popup the inventory and equipment panels open on a click on a filled slot: the item's
// image and tooltip and one action button, whose label, condition and action the opening panel gives.
#include <functional>
#include <string>

#include "client/panels/panel_frame.h"
#include "engine/ui/ui.h"

namespace dm {

class UIItemPopup {
public:
    explicit UIItemPopup(ui::Widget& parent);

    // Opens with the slot's image and tooltip. The button is interactable while `canAct` holds (never
    // without one); `action` runs on it and then the popup closes.
    void Show(const std::string& icon, const std::string& text, std::function<bool()> canAct,
              std::function<void()> action);
    // Every frame: closes without a local player, else keeps the button true to `canAct`.
    void Update(const PanelFrame& frame);
    void Hide() { panel.Hide(); }

    ui::Panel& panel;
    ui::Image& image;
    ui::Text& text;
    ui::Button& actionButton;

private:
    std::function<bool()> canAct_;
};

}  // namespace dm
