#pragma once
// LoginFlowScreen: the bare `drossmoor` from its first frame to play and back.
//
//   start      the scene switch: half a second, then the loading screen while the town behind the
//              login screen and the first client are built
//   login      the login screen over the town; Login connects the client to the chosen server, Host
//              starts a HostSession (server and local client in this process) and logs in, Server starts
//              a ServerSession with nobody playing here and shows it running until Stop
//   lobby      the selection screen with the account's characters standing in the lobby, creation,
//              deletion; Start shows the loading screen until the server put the character in the world
//   world      the world screen with its HUD on the live session (ClientGameSession)
//
// Leaving the world (the quit button, the server's disconnect, a host that stopped) comes back to the
// login screen on a new client: a client that went offline is spent, so the screens are bound to the
// next one and keep what was typed. Every lobby error text shows in the popup.
//
// The buttons' work runs at the start of the next frame, never inside a click: it may replace the client
// the screens follow.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/client_session.h"
#include "app/host_session.h"
#include "app/server_session.h"
#include "app/session_window.h"
#include "client/camera_mmo.h"
#include "client/flow/graphics_quality.h"
#include "client/flow/loading_screen.h"
#include "client/flow/scene_switcher.h"
#include "client/screens/lobby_screens.h"
#include "client/screens/ui_server_status.h"
#include "client/window/scene_session.h"
#include "client/window/screen.h"
#include "client/window/world_screen.h"
#include "client/world_view.h"

namespace dm {
class Audio;
class Content;
class Preferences;
}  // namespace dm

namespace dm::app {

struct LoginFlowOptions {
    std::string contentDir;               // empty: DefaultContentDir()
    std::filesystem::path databaseFile;   // of a host or server started here; empty: the default file
    // Where others join a host started here; none: nobody else can.
    std::optional<uint16_t> hostPort = kDefaultServerPort;
    uint16_t serverPort = kDefaultServerPort;  // the dedicated server's; 0 picks a free one
    LobbyClientSettings lobby;                 // the server list among them
};

class LoginFlowScreen : public Screen {
public:
    enum class Stage : uint8_t { Starting, Login, EnteringWorld, World };

    // Makes the content folder current (the screens' class templates, the town).
    LoginFlowScreen(Preferences& prefs, Audio& audio, LoginFlowOptions options = {});
    // Stops a host or server started here (saving everyone).
    ~LoginFlowScreen() override;

    void Open(ui::UiContext& ui) override;
    void Update(const ScreenFrame& frame) override;
    std::optional<Camera> WorldCamera() const override;
    void DrawWorld(Renderer3D& renderer, TextOverlay& overlay) override;
    void DrawOffscreen(Renderer3D& renderer, UiRenderer& interface) override {
        if (world_) world_->DrawOffscreen(renderer, interface);
    }
    std::optional<double> FrameCap() const override { return world_ ? world_->FrameCap() : std::nullopt; }
    // The quit buttons, or the town failed to load.
    bool Finished() const override { return quit_ || !failure_.empty(); }
    int ExitCode() const override { return failure_.empty() ? 0 : 1; }
    bool Starting() const override { return switcher_.has_value(); }

    Stage stage() const;
    // Null before the start's load is done.
    LobbyScreens* lobby() { return lobby_.get(); }
    WorldScreen* worldScreen() { return world_.get(); }
    // The client the screens follow: the host's own while a host runs.
    ClientSession* client();
    HostSession* host() { return host_.get(); }
    ServerSession* server() { return server_.get(); }
    UIServerStatus* serverStatus() { return serverStatus_.get(); }
    CharacterPreviews& previews() { return previews_; }

private:
    LoginActions Actions();
    void Later(std::function<void()> work) { pending_.push_back(std::move(work)); }
    void Load(std::vector<SceneLoad::Step> steps);
    bool NetworkActive() const;

    std::unique_ptr<ClientSession> MakeClient() const;
    // The screens follow a new client; the one they followed goes.
    void ReplaceClient();
    void StartClient(const std::string& address);
    void StartHost();
    void EndHost();
    void StartServer();
    void StopServer();
    void BeginEnteringWorld();
    void OpenWorld();
    void LeaveWorld();
    void FollowEnds();

    bool InLobby() const;
    Camera LobbyCamera() const;
    void SelectPreviewAt(const ScreenFrame& frame);
    void ShowError(const std::string& text);
    ServerSessionOptions ServerOptions(std::optional<uint16_t> port) const;
    // A HostSession or ServerSession made and started; null, with why in the popup, when it did not start.
    template <typename Session>
    std::unique_ptr<Session> Started(const std::string& what, std::optional<uint16_t> port);

    Preferences& prefs_;
    Audio& audio_;
    LoginFlowOptions options_;
    std::shared_ptr<Content> content_;
    GraphicsQuality graphics_;
    ui::UiContext* ui_ = nullptr;

    std::unique_ptr<LoadingScreen> loading_;
    std::optional<SceneSwitcher> switcher_;
    std::optional<SceneLoad> load_;  // a host or server starting, a character entering

    // The town behind the login screen.
    std::unique_ptr<SceneSession> backdrop_;
    std::unique_ptr<WorldView> backdropView_;
    CameraMMO backdropCamera_;
    Vector3 backdropFocus_;

    CharacterPreviews previews_;
    std::unique_ptr<WorldView> previewView_;

    std::unique_ptr<ClientSession> client_;  // a pure client; none while a host runs
    bool connectAttempted_ = false;
    std::unique_ptr<HostSession> host_;
    std::unique_ptr<ServerSession> server_;
    std::unique_ptr<LobbyScreens> lobby_;
    std::unique_ptr<UIServerStatus> serverStatus_;
    bool entering_ = false;
    size_t errorsBeforeEntering_ = 0;

    std::unique_ptr<ClientGameSession> game_;
    std::unique_ptr<WorldScreen> world_;
    std::vector<ui::WidgetRef> worldWidgets_;  // what the world screen added under the root

    std::vector<std::function<void()>> pending_;
    bool quit_ = false;
    std::string failure_;
};

}  // namespace dm::app
