#pragma once
// UIPortrait: the local player's portrait in the top left corner: the figure the world draws for the
// player, seen from the front, drawn offscreen every frame by the world screen (rendered); where no
// such picture is made (no window, a driver that refuses it) the class's icon.
#include <string>

#include "client/ui/hud_panel.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace dm {

// The icon a player's portrait shows: its class, so each class has its own face.
std::string PortraitIcon(const Player& player);

class UIPortrait : public HudPanel {
public:
    explicit UIPortrait(ui::Widget& parent);

    // The icon name of the offscreen picture, its side in pixels and its background.
    static constexpr const char* kRenderedIcon = "portrait:local";
    static constexpr int kPictureSide = 128;
    static constexpr Color kBackdrop = Color{0.17f, 0.22f, 0.30f, 1};
    // Where the picture is taken from: in front of the player's face, looking at it.
    static Camera CameraFor(const Entity& player);

    // Set by whoever draws the picture, each frame it is drawn.
    bool rendered = false;

    ui::Image& panel;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
