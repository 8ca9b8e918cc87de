/*
 * Chooses between the offscreen picture and the class icon on each refresh, and places the camera
 * for that picture.
 */
#include "client/panels/ui_portrait.h"

#include "world/entity.h"

namespace dm {

std::string PortraitIcon(const Player& player) { return player.className; }

UIPortrait::UIPortrait(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Image>("Portrait"), Shown::WithPlayer), panel(Root<ui::Image>()) {
    panel.SetAnchor(ui::Anchor::TopLeft);
    panel.position = {8, 8};
    panel.size = {60, 60};
}

Camera UIPortrait::CameraFor(const Entity& player) {
    Vector3 forward = player.transform().forward();
    forward.y = 0;
    // Looking straight up or down leaves no horizontal direction to normalize, so +z stands in.
    if (forward.SqrMagnitude() < 1e-6f) forward = {0, 0, 1};
    forward = forward.Normalized();
    Camera camera;
    camera.target = player.position() + Vector3{0, 1.1f, 0};
    // A player at the origin facing +z is seen from (0, 1.5, 3.2), aimed at (0, 1.1, 0).
    camera.position = camera.target + forward * 3.2f + Vector3{0, 0.4f, 0};
    camera.fieldOfView = 35;
    camera.nearPlane = 0.2f;
    camera.farPlane = 10;
    return camera;
}

void UIPortrait::Refresh(const HudFrame& frame) {
    panel.icon = rendered ? std::string(kRenderedIcon) : PortraitIcon(*frame.player());
    panel.color = Color::White();
}

}  // namespace dm
