#pragma once
// TitleScreen: what the bare program shows before anyone logs in: the town of the starter world from the
// follow camera's angle, with no player, and a window with the game's name over it. The login screen's
// panels take the title window's place; the world behind stays the same (a SceneSession).
#include <memory>

#include "client/window/scene_session.h"
#include "client/window/world_screen.h"

namespace dm {

class TitleScreen : public Screen {
public:
    // `session` shows the scene; the camera rests on its first start position.
    TitleScreen(SceneSession& session, Preferences& prefs, Audio& audio);

    void Open(ui::UiContext& ui) override;
    void Update(const ScreenFrame& frame) override { world_.Update(frame); }
    std::optional<Camera> WorldCamera() const override { return world_.WorldCamera(); }
    void DrawWorld(Renderer3D& renderer, TextOverlay& overlay) override { world_.DrawWorld(renderer, overlay); }
    bool Finished() const override { return world_.Finished(); }
    int ExitCode() const override { return world_.ExitCode(); }

private:
    WorldScreen world_;
};

}  // namespace dm
