#pragma once
// Where the game's windows may stand: inside the screen and off the HUD's controls (the joystick, the
// attack button, the bars, the minimap...), which a window over them would hide and take the pointer
// from. A window the player drags or the game opens somewhere it may not stand is moved to the nearest
// place where it may; on a screen with no such place it is only kept inside the screen. A window that
// has just opened also keeps clear of the windows already shown where there is room for that, so windows
// opened one after the other do not pile up; once shown, the player may lay one over another.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/widget.h"

namespace dm {

// One of the HUD's controls, by the name that layout faults report.
struct HudControl {
    std::string name;
    const ui::Widget* widget = nullptr;
};

// The top left corner nearest to `window`'s where a window of its size lies inside `screen` and
// overlaps none of `keepClear`; none when there is no such place.
std::optional<Vector2> NearestClearPlace(const ui::Rect& window, const std::vector<ui::Rect>& keepClear,
                                         Vector2 screen);

// Moves every shown window among the root's children (a child that stops the pointer, the HUD's own
// container excepted) to its nearest clear place, as of the rectangles of the last layout; those for
// which `justOpened` holds to the nearest place clear of the other shown windows too, when there is one.
void PlaceWindows(ui::Widget& root, const ui::Widget& hudLayer, const std::vector<HudControl>& controls,
                  Vector2 screen, const std::function<bool(const ui::Widget&)>& justOpened = {});

bool Overlaps(const ui::Rect& a, const ui::Rect& b);

}  // namespace dm
