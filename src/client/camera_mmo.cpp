/*
 * Places the follow camera and finds the obstacles that pull it in. Update zooms first, sets the
 * position behind the target at the new distance, then moves it closer if the line cast reports a
 * hit. An obstacle does not change `distance`, so the chosen zoom returns once the view is clear.
 */
#include "client/camera_mmo.h"

#include <algorithm>
#include <cmath>

#include "world/game_world.h"
#include "world/scene_loader.h"

namespace dm {

ViewLineCast ObstacleLineCast(GameWorld& world) {
    return [&world](Vector3 origin, Vector3 direction, float maxDistance) -> std::optional<float> {
        for (const physics::RayHit& hit : world.physics().RaycastAll(origin, direction, maxDistance)) {
            const WorldObject* owner = world.objects().Find(hit.owner);
            // Other hits are passed over and do not end the search, so an entity in front of a
            // house does not hide the house.
            if (owner && owner->tag() == kObstacleTag) return hit.distance;
        }
        return std::nullopt;
    };
}

float CameraMMO::ZoomInput(const ui::InputState& input) {
    if (input.MousePresent()) {
        const float wheel = input.Wheel();
        return wheel > 0 ? 1.0f : wheel < 0 ? -1.0f : 0.0f;
    }
    const auto& touches = input.Touches();
    if (touches.size() != 2) return 0;
    const ui::Touch& a = touches[0];
    const ui::Touch& b = touches[1];
    const float now = (a.position - b.position).Magnitude();
    // Touches at x 100 and 300 with deltas -10 and +10 were 180 apart and are now 200, giving 20.
    const float before = ((a.position - a.delta) - (b.position - b.delta)).Magnitude();
    return now - before;
}

void CameraMMO::Zoom(float zoom, float speed) {
    distance = std::clamp(distance - speed * zoom, minDistance, maxDistance);
}

void CameraMMO::Update(std::optional<Vector3> targetPosition, const ui::InputState& input, bool pointerOverUi,
                       const ViewLineCast& blocked) {
    if (!targetPosition) return;
    const Vector3 base = *targetPosition + offset;
    if (!pointerOverUi) Zoom(ZoomInput(input), input.MousePresent() ? zoomSpeedMouse : zoomSpeedTouch);
    const Vector3 forward = Forward();
    position_ = base - forward * distance;
    if (blocked) {
        // A hit at 5 puts the camera 4.9 from the base point; one nearer than the margin puts it
        // on the base point, not past it.
        if (std::optional<float> hit = blocked(base, forward * -1.0f, distance))
            position_ = base - forward * std::max(*hit - kBlockedMargin, 0.0f);
    }
}

}  // namespace dm
