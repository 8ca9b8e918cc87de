#pragma once
// UIUtils: the panels' small helpers that the engine's widgets do not already give. The others live on
// the widgets: ui::BalanceChildren (widget.h) keeps a list's children to its data, and
// UiContext::AnyInputActive tells a focused text field, while which every key shortcut of the game
// (panel hot keys, skillbar keys, walking) waits.
#include "engine/ui/input_state.h"
#include "engine/ui/ui_context.h"

namespace dm::UIUtils {

// A container named `name` over the whole of `parent` that lets the pointer through where none of its
// widgets is: the HUD and pieces of it that sit in several corners.
ui::Widget& ScreenWide(ui::Widget& parent, const char* name);

// Takes the keyboard focus away unless a mouse button is held (a click in progress is not broken).
void DeselectCarefully(ui::UiContext& ui, const ui::InputState& input);

}  // namespace dm::UIUtils
