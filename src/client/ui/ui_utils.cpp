/*
 * Adds a container that fills its parent, and drops the keyboard focus unless one of the three
 * mouse buttons is held.
 */
#include "client/ui/ui_utils.h"

namespace dm::UIUtils {

ui::Widget& ScreenWide(ui::Widget& parent, const char* name) {
    auto& layer = parent.Add<ui::Widget>(name);
    layer.fillParent = true;
    return layer;
}

void DeselectCarefully(ui::UiContext& ui, const ui::InputState& input) {
    for (auto button : {ui::PointerButton::Left, ui::PointerButton::Right, ui::PointerButton::Middle})
        if (input.MouseButton(button)) return;
    ui.Focus(nullptr);
}

}  // namespace dm::UIUtils
