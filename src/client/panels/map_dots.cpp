/*
 * Turns positions in the world into coloured squares on a map widget. Begin resets the count of
 * used squares, Add takes the next kept one or builds it, and End hides the rest, so they must run
 * in that order. AddEntityDots only adds, leaving Begin and End to its caller.
 */
#include "client/panels/map_dots.h"

#include <cmath>

#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/npc/npc.h"
#include "world/player/player.h"

namespace dm {

std::optional<Vector2> PointInView(const GroundView& view, Vector2 size, Vector3 point) {
    if (view.halfSize <= 0) return std::nullopt;
    // With centre x 300 and half size 300, x 450 gives u = 150 / 600 + 0.5 = 0.75, which is pixel
    // 300 of 400.
    const float u = (point.x - view.center.x) / (2 * view.halfSize) + 0.5f;
    const float v = 0.5f - (point.z - view.center.z) / (2 * view.halfSize);  // north up
    if (u < 0 || u > 1 || v < 0 || v > 1) return std::nullopt;
    return Vector2{u * size.x, v * size.y};
}

Color DotColor(const Entity& entity, const Player& localPlayer) {
    // Tested first, because the local player is a Player too and would turn blue.
    if (&entity == &localPlayer) return Color::White();
    if (dynamic_cast<const Player*>(&entity)) return Color::Hex(0x4FA3FFFF);
    if (dynamic_cast<const Monster*>(&entity)) return Color::Hex(0xE04040FF);
    if (dynamic_cast<const Npc*>(&entity)) return Color::Hex(0xFFD24AFF);
    return Color::Gray(0.6f);
}

void MapDots::Add(Vector2 at, float side, Color color) {
    if (used_ == dots_.size()) dots_.push_back(&view_.Add<ui::Image>("Dot"));
    ui::Image& dot = *dots_[used_++];
    dot.SetAnchor(ui::Anchor::TopLeft);
    dot.position = {std::round(at.x - side * 0.5f), std::round(at.y - side * 0.5f)};
    dot.size = {side, side};
    dot.color = color;
    dot.visible = true;
}

void MapDots::End() {
    for (size_t i = used_; i < dots_.size(); ++i) dots_[i]->visible = false;
}

void AddEntityDots(MapDots& dots, const GroundView& view, Vector2 size, const Player& player, float side) {
    player.world().ForEachEntity([&](const Entity* e) {
        if (!e || e == &player || e->health() <= 0) return;
        if (auto at = PointInView(view, size, e->position())) dots.Add(*at, side, DotColor(*e, player));
    });
    // Drawn 2 pixels larger and without the health test, so the player's own dot stays after
    // death.
    if (auto at = PointInView(view, size, player.position())) dots.Add(*at, side + 2, DotColor(player, player));
}

}  // namespace dm
