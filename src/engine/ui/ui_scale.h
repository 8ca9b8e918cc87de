#pragma once
// How large the interface is drawn in a window of a given size. Widgets are laid out on a screen of
// logical pixels, the window's size divided by the scale: a window of the reference size (1280 x 720)
// shows them pixel for pixel, a larger one enlarges them, a smaller one shrinks them, but never below
// kMinUiScale, under which text stops being legible; there the layout gets a smaller logical screen and
// must make room itself.
#include <algorithm>

#include "engine/core/math.h"

namespace dm::ui {

inline constexpr Vector2 kReferenceScreen{1280, 720};
inline constexpr float kMinUiScale = 0.75f;
inline constexpr float kMaxUiScale = 3.0f;

// The scale for a window of `window` pixels: the smaller of its two ratios to the reference screen.
inline float UiScaleFor(Vector2 window) {
    if (window.x <= 0 || window.y <= 0) return 1;
    const float fit = std::min(window.x / kReferenceScreen.x, window.y / kReferenceScreen.y);
    return std::clamp(fit, kMinUiScale, kMaxUiScale);
}

// The logical screen the widgets are laid out on in that window.
inline Vector2 LogicalScreenFor(Vector2 window) {
    const float s = UiScaleFor(window);
    return {window.x / s, window.y / s};
}

}  // namespace dm::ui
