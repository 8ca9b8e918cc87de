#pragma once
// WorldScreen: the game as the player sees it. It steps the session, notices the local player's start
// and end (LocalPlayer), refreshes the HUD and the game panels, turns the player's input into commands,
// follows the local player with CameraMMO, draws the world through WorldView with the players' name
// overlays and plays the game's sounds. The HUD is one Hud with the game panels built into it; the
// shortcut bar opens their windows and the settings.
#include <memory>
#include <optional>

#include "client/camera_mmo.h"
#include "client/flow/graphics_quality.h"
#include "client/flow/ui_settings.h"
#include "client/local_player.h"
#include "client/panels/game_panels.h"
#include "client/ui/hud.h"
#include "client/window/game_session.h"
#include "client/window/game_sounds.h"
#include "client/window/screen.h"
#include "client/world_view.h"

namespace dm {

class Audio;
class Preferences;

class WorldScreen : public Screen {
public:
    WorldScreen(GameSession& session, Preferences& prefs, Audio& audio);
    ~WorldScreen() override;

    void Open(ui::UiContext& ui) override;
    void Update(const ScreenFrame& frame) override;
    std::optional<Camera> WorldCamera() const override;
    void DrawWorld(Renderer3D& renderer, TextOverlay& overlay) override;
    // The portrait: the local player's figure as the world draws it, seen from the front.
    void DrawOffscreen(Renderer3D& renderer, UiRenderer& interface) override;
    bool Finished() const override { return session_.Finished(); }
    std::optional<double> FrameCap() const override { return settings_ ? settings_->FrameCap() : std::nullopt; }
    int ExitCode() const override { return session_.error().empty() ? 0 : 1; }

    // Where the camera looks while there is no local player (the login screen's view of the town), and
    // from how far.
    void SetIdleFocus(Vector3 point, float distance) {
        idleFocus_ = point;
        camera_.distance = distance;
    }

    Hud* hud() { return hud_.get(); }
    GamePanels* panels() { return panels_.get(); }
    // The settings window (sound, graphics quality, frame cap, readout, keys) the shortcut bar opens;
    // null before Open.
    UISettings* settings() { return settings_.get(); }
    // The windows' hot keys as the player bound them; empty before Open.
    KeyBindings& keyBindings() { return keyBindings_; }
    LocalPlayer* local() { return local_.get(); }
    const WorldView* view() const { return view_.get(); }
    const CameraMMO& camera() const { return camera_; }
    // What the quality level in use asks of the drawing; the stored level is applied in Open.
    const GraphicsQuality& graphics() const { return graphics_; }
    const GameSounds& sounds() const { return sounds_; }
    // Seconds the last frame spent refreshing the HUD (part of Update), for the benchmarks.
    double lastHudSeconds() const { return lastHudSeconds_; }

private:
    void FollowLocalPlayer();
    void FollowWorld();
    std::vector<Player*> ShownPlayers() const;
    // The entities drawn this frame that have clips queued.
    std::vector<Entity*> SoundingEntities() const;
    // The point the draw and name distances are measured from; none before the camera has one.
    std::optional<Vector3> Focus() const;
    bool WithinDistance(const Entity& entity, float distance) const;

    GameSession& session_;
    Preferences& prefs_;
    Audio& audio_;
    GameSounds sounds_;
    std::unique_ptr<Hud> hud_;
    std::unique_ptr<GamePanels> panels_;
    KeyBindings keyBindings_;
    std::unique_ptr<UISettings> settings_;
    std::unique_ptr<LocalPlayer> local_;
    Player* localObject_ = nullptr;  // the object local_ was made for
    GameWorld* shownWorld_ = nullptr;
    std::unique_ptr<WorldView> view_;
    CameraMMO camera_;
    bool hasCameraPose_ = false;
    std::optional<Vector3> idleFocus_;
    GraphicsQuality graphics_;
    double lastHudSeconds_ = 0;
};

}  // namespace dm
