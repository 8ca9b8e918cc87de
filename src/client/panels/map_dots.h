#pragma once
// MapDots: what the minimap and the world map draw of the world, as small squares on a view of the
// ground seen from above: a view maps a square of the ground (centre and half its side, in metres) onto
// its widget, north (+z) up. The squares are kept from frame to frame and only the unused ones hidden,
// so a crowd costs no widget churn.
#include <optional>
#include <vector>

#include "engine/ui/color.h"
#include "engine/core/math.h"
#include "engine/ui/ui.h"

namespace dm {

class Entity;
class Player;

struct GroundView {
    Vector3 center;        // the ground point in the view's middle
    float halfSize = 20;   // metres from the middle to an edge
};

// Where `point` lies in a view of `size` pixels; none when outside it.
std::optional<Vector2> PointInView(const GroundView& view, Vector2 size, Vector3 point);

// The colour of an entity on a map: the local player white, other players blue, monsters red, NPCs
// yellow, anything else grey.
Color DotColor(const Entity& entity, const Player& localPlayer);

class MapDots {
public:
    explicit MapDots(ui::Widget& view) : view_(view) {}

    void Begin() { used_ = 0; }
    // One square of `side` pixels centred at `at` (in the view's pixels).
    void Add(Vector2 at, float side, Color color);
    // Hides the squares not used since Begin.
    void End();
    size_t used() const { return used_; }

private:
    ui::Widget& view_;
    std::vector<ui::Image*> dots_;
    size_t used_ = 0;
};

// Every entity of the player's world within the view, as dots; the local player last, on top.
void AddEntityDots(MapDots& dots, const GroundView& view, Vector2 size, const Player& player, float side);

}  // namespace dm
