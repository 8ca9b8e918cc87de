/*
 * Moves windows off the HUD's controls by trying a small set of corners and keeping the nearest
 * clear one. PlaceWindows collects the rectangles of the visible controls and windows, then asks
 * NearestClearPlace about one window after the other, in child order. Each move is written back to
 * the collected rectangles, so a window handled later sees where the earlier ones went.
 */
#include "client/ui/window_placement.h"

#include <limits>

namespace dm {

bool Overlaps(const ui::Rect& a, const ui::Rect& b) {
    // The comparisons are strict, so rectangles that only touch do not overlap. NearestClearPlace
    // relies on this, as its candidates lie edge to edge with the controls.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::optional<Vector2> NearestClearPlace(const ui::Rect& window, const std::vector<ui::Rect>& keepClear,
                                         Vector2 screen) {
    if (window.w > screen.x || window.h > screen.y) return std::nullopt;
    // A nearest clear place, if any, has each of its edges on the window's own, on the screen's or
    // against a control's: those are the only coordinates tried.
    std::vector<float> xs{window.x, 0, screen.x - window.w}, ys{window.y, 0, screen.y - window.h};
    for (const ui::Rect& c : keepClear) {
        // For a control at x 100, 50 wide, and a window 30 wide, this tries x 70 and x 150.
        xs.push_back(c.x - window.w);
        xs.push_back(c.x + c.w);
        ys.push_back(c.y - window.h);
        ys.push_back(c.y + c.h);
    }
    std::optional<Vector2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (float x : xs) {
        if (x < 0 || x + window.w > screen.x) continue;
        for (float y : ys) {
            if (y < 0 || y + window.h > screen.y) continue;
            const float dx = x - window.x, dy = y - window.y, distance = dx * dx + dy * dy;
            // Squared distances order places as real ones do. The window's own corner is tried
            // first, at distance 0, so a window that already stands clear stays put.
            if (distance >= bestDistance) continue;
            const ui::Rect place{x, y, window.w, window.h};
            bool clear = true;
            for (const ui::Rect& c : keepClear) clear = clear && !Overlaps(place, c);
            if (!clear) continue;
            best = Vector2{x, y};
            bestDistance = distance;
        }
    }
    return best;
}

void PlaceWindows(ui::Widget& root, const ui::Widget& hudLayer, const std::vector<HudControl>& controls,
                  Vector2 screen, const std::function<bool(const ui::Widget&)>& justOpened) {
    std::vector<ui::Rect> keepClear;
    for (const HudControl& c : controls)
        if (c.widget->VisibleInHierarchy() && c.widget->ScreenRect().w > 0) keepClear.push_back(c.widget->ScreenRect());
    std::vector<ui::Widget*> windows;
    std::vector<ui::Rect> rects;  // where each window stands, kept up to date as they move
    for (const auto& child : root.Children()) {
        ui::Widget& window = *child;
        if (&window == &hudLayer || !window.visible || !window.blocksPointer || window.PendingDestroy()) continue;
        if (window.ScreenRect().w <= 0 || window.ScreenRect().h <= 0) continue;
        windows.push_back(&window);
        rects.push_back(window.ScreenRect());
    }
    for (size_t i = 0; i < windows.size(); ++i) {
        ui::Widget& window = *windows[i];
        const ui::Rect r = rects[i];
        std::optional<Vector2> place;
        if (justOpened && justOpened(window)) {
            std::vector<ui::Rect> alsoWindows = keepClear;
            for (size_t k = 0; k < windows.size(); ++k)
                if (k != i) alsoWindows.push_back(rects[k]);
            place = NearestClearPlace(r, alsoWindows, screen);
        }
        // Reached by windows shown earlier, and by a new one that found no room beside the others.
        if (!place) place = NearestClearPlace(r, keepClear, screen);
        if (!place) continue;
        // The position may count from an anchor, while the rectangles are on the screen, so only
        // the difference is applied: from x 300 to 260 is -40.
        window.position.x += place->x - r.x;
        window.position.y += place->y - r.y;
        rects[i].x = place->x;
        rects[i].y = place->y;
    }
}

}  // namespace dm
