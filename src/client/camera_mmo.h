#pragma once
// CameraMMO: the follow camera of the local player. It looks down on its target from a fixed angle (45
// degrees down, facing east) at a distance the player zooms with the mouse wheel or a two-finger pinch,
// within minDistance and maxDistance, and it steps in front of whatever stands between the target and
// the camera, so a house never hides the hero.
#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/ui/input_state.h"

namespace dm {

class GameWorld;

// The distance along the ray from `origin` in unit `direction` to the first thing that blocks the view
// within `maxDistance`; nullopt when the way is clear.
using ViewLineCast = std::function<std::optional<float>(Vector3 origin, Vector3 direction, float maxDistance)>;

// The view-blocking layer of the game world: the scene's obstacles (objects tagged "Obstacle"). Entities
// and trigger volumes never push the camera in.
ViewLineCast ObstacleLineCast(GameWorld& world);

class CameraMMO {
public:
    Vector3 offset{0, 2, 0};  // from the target's position to the point the camera looks at
    float distance = 20;
    float minDistance = 3;
    float maxDistance = 40;
    float zoomSpeedMouse = 1.5f;
    float zoomSpeedTouch = 0.05f;
    float fieldOfView = 60;
    // Kept this far in front of a view-blocking hit.
    static constexpr float kBlockedMargin = 0.1f;

    // The fixed look: pitch 45 degrees down, yaw 90 degrees (towards east), no roll.
    static Quaternion Rotation() { return Quaternion::Euler(45, 90, 0); }
    static Vector3 Forward() { return Rotation() * Vector3::Forward(); }

    // This frame's zoom: with a mouse the sign of the wheel (-1, 0, +1); without one the pinch of exactly
    // two touches (their distance now minus their distance a frame earlier, in pixels); else 0. Positive
    // zooms in.
    static float ZoomInput(const ui::InputState& input);

    // One frame, after every update: zooms unless the pointer is over the interface, places the camera
    // behind the target and pulls it in front of a blocking obstacle. Without a target it keeps its last
    // pose. `blocked` may be empty (nothing blocks the view).
    void Update(std::optional<Vector3> targetPosition, const ui::InputState& input, bool pointerOverUi,
                const ViewLineCast& blocked);
    // The zoom step alone: the distance after `zoom` at this speed, within the limits.
    void Zoom(float zoom, float speed);

    Vector3 position() const { return position_; }
    // The renderer's camera for the current pose.
    Camera camera() const { return Camera::LookingFrom(position_, Rotation(), fieldOfView); }

private:
    Vector3 position_{0, 20, -20};
};

}  // namespace dm
