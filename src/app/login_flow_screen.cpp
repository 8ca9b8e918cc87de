/*
 * Drives the program from the loading of the town through login and character selection to play,
 * and back again. Button callbacks only queue work, which Update runs at the start of the next
 * frame before it steps the session, the load in progress and the screens. The client in use is
 * either a plain one or the one inside a running host, and the lobby screens must be bound to its
 * successor before it is destroyed. FollowEnds closes each frame by tearing down what has ended,
 * so nothing used earlier in that frame disappears under it.
 */
#include "app/login_flow_screen.h"

#include <algorithm>
#include <utility>

#include "app/commands.h"
#include "content/content.h"
#include "content/scene_definition.h"
#include "engine/core/log.h"
#include "engine/prefs/preferences.h"
#include "world/player/player.h"

namespace dm::app {

namespace {
// The stone floor the previews stand on.
constexpr Vector3 kLobbyFloor[] = {{-7, 0, -3}, {7, 0, -3}, {7, 0, 5}, {-7, 0, 5}};
}  // namespace

LoginFlowScreen::LoginFlowScreen(Preferences& prefs, Audio& audio, LoginFlowOptions options)
    : prefs_(prefs), audio_(audio), options_(std::move(options)) {
    // The resolved folder is written back to the options because ServerOptions hands the same one
    // to a host or server.
    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    // Kept: a host or server started here makes its own content current, and the town's objects were
    // made from this one's templates.
    content_ = Content::FromFolder(options_.contentDir);
    SetCurrentContent(content_);
    graphics_ = GraphicsQuality::ForLevel(GraphicsQuality::StoredLevel(prefs_, QualityButtons::kMedium));
    // The town is first seen from as far out as the camera goes.
    backdropCamera_.distance = backdropCamera_.maxDistance;
}

LoginFlowScreen::~LoginFlowScreen() {
    // The interface is gone with the window by now: only the objects behind it end here.
    lobby_.reset();
    // The order follows who uses whom: the world screen works on the game session, and that
    // session runs frames through a pointer to the host or client.
    world_.reset();
    game_.reset();
    host_.reset();
    if (server_) server_->Stop();
    server_.reset();
    client_.reset();
}

// Builds what must exist during loading, then queues the slow parts as steps of the scene switch.
// Until those are done, lobby_ is null and Update returns early.
void LoginFlowScreen::Open(ui::UiContext& ui) {
    ui_ = &ui;
    serverStatus_ = std::make_unique<UIServerStatus>(ui.Root());
    // Deferred like the other buttons, so the server is not destroyed inside the click.
    serverStatus_->onStop = [this] { Later([this] { StopServer(); }); };
    loading_ = std::make_unique<LoadingScreen>(ui.Root());
    previewView_ = std::make_unique<WorldView>(previews_.world(), nullptr);
    switcher_.emplace(SceneLoad({
        {"the town behind the login screen",
         [this] {
             backdrop_ = std::make_unique<SceneSession>(kWorldScene);
             if (!backdrop_->error().empty()) {
                 // A non-empty failure_ makes Finished() true and the exit code 1. The last step
                 // below then builds no lobby, and Update never gets as far as using one.
                 failure_ = "the world does not load: " + backdrop_->error();
                 log::Error("{}", failure_);
                 return;
             }
             backdropView_ = std::make_unique<WorldView>(*backdrop_->world(), backdrop_->scene());
             backdropView_->SetVisibility([this](const Entity& entity) {
                 // Squared lengths are compared, which spares a square root for each entity. The
                 // distance is measured from the backdrop's focus, not from the camera.
                 return (entity.position() - backdropFocus_).SqrMagnitude() <=
                        graphics_.drawDistance * graphics_.drawDistance;
             });
             // The camera looks at the scene's first start position; without one the focus keeps
             // its initial value.
             if (const SceneDefinition* scene = backdrop_->scene(); scene && !scene->startPositions.empty())
                 backdropFocus_ = scene->startPositions.front().position;
         }},
        {"the client", [this] { client_ = MakeClient(); }},
        {"the login screen",
         [this] {
             // The client comes from the step before, so the order of these steps matters.
             if (!failure_.empty()) return;
             lobby_ = std::make_unique<LobbyScreens>(ui_->Root(), client_->lobby(), client_->authenticator(), prefs_,
                                                     Actions(), previews_);
         }},
    }));
}

LoginActions LoginFlowScreen::Actions() {
    LoginActions actions;
    actions.networkActive = [this] { return NetworkActive(); };
    // The address is copied into the queued work, as the reference may not outlive the click.
    actions.startClient = [this](const std::string& address) { Later([this, address] { StartClient(address); }); };
    // Starting a host blocks, so it is run as a load step, with the loading screen shown over it.
    actions.startHost = [this] { Later([this] { Load({{"the host", [this] { StartHost(); }}}); }); };
    actions.startServer = [this] { Later([this] { Load({{"the server", [this] { StartServer(); }}}); }); };
    actions.stopClient = [this] {
        Later([this] {
            // The client is looked up when the work runs, not when the button is pressed, since it
            // may have been replaced in between.
            if (ClientSession* c = client()) c->Disconnect();
        });
    };
    actions.quit = [this] { quit_ = true; };
    actions.enterWorld = [this](int32_t) { Later([this] { BeginEnteringWorld(); }); };
    return actions;
}

// A host's own client takes precedence over client_, which is empty while a host runs except for
// the moment in EndHost when its successor is already made.
ClientSession* LoginFlowScreen::client() { return host_ ? &host_->client() : client_.get(); }

LoginFlowScreen::Stage LoginFlowScreen::stage() const {
    // The order decides: entering_ can still be set in the frame when the world opens, and the
    // world has to win then.
    if (switcher_) return Stage::Starting;
    if (world_) return Stage::World;
    if (entering_) return Stage::EnteringWorld;
    return Stage::Login;
}

bool LoginFlowScreen::NetworkActive() const {
    // A dedicated server counts too, so while one runs here neither a client nor a host can be
    // started.
    if (host_ || server_) return true;
    return client_ && client_->net().State() != net::ClientState::Disconnected;
}

void LoginFlowScreen::Load(std::vector<SceneLoad::Step> steps) {
    // The load is put in its member before it is shown, and FollowEnds hides the screen before
    // dropping it.
    load_.emplace(std::move(steps));
    loading_->Show(*load_);
}

std::unique_ptr<ClientSession> LoginFlowScreen::MakeClient() const {
    auto made = std::make_unique<ClientSession>();
    made->lobby().settings = options_.lobby;
    return made;
}

void LoginFlowScreen::ReplaceClient() {
    std::unique_ptr<ClientSession> next = MakeClient();
    // The screens leave the old manager while it still exists.
    lobby_->Bind(next->lobby(), next->authenticator());
    client_ = std::move(next);
    // The new client has not tried to connect yet. With the flag left set, FollowEnds would take
    // its offline phase for an ended connection and replace it again.
    connectAttempted_ = false;
}

void LoginFlowScreen::ShowError(const std::string& text) {
    log::Error("{}", text);
    if (lobby_) lobby_->popup.Show(text);
}

void LoginFlowScreen::StartClient(const std::string& address) {
    if (!client_ || NetworkActive()) return;
    // Set before the outcome is known, so that a client whose attempt fails is replaced by
    // FollowEnds once it is offline.
    connectAttempted_ = true;
    if (!client_->Connect(address)) ShowError("not a server address: " + address);
}

ServerSessionOptions LoginFlowScreen::ServerOptions(std::optional<uint16_t> port) const {
    ServerSessionOptions server;
    server.contentDir = options_.contentDir;
    server.databaseFile = options_.databaseFile;
    server.port = port;
    return server;
}

// Shared by host and server. On failure the half-started session is destroyed here and null is
// returned, so the callers change nothing and the current client stays in use.
template <typename Session>
std::unique_ptr<Session> LoginFlowScreen::Started(const std::string& what, std::optional<uint16_t> port) {
    auto session = std::make_unique<Session>(ServerOptions(port));
    if (std::string failed = session->Start(); !failed.empty()) {
        ShowError(what + " did not start: " + failed);
        return nullptr;
    }
    return session;
}

void LoginFlowScreen::StartHost() {
    if (NetworkActive()) return;
    auto host = Started<HostSession>("the host", options_.hostPort);
    if (!host) return;
    if (options_.hostPort) log::Info("hosting on UDP port {}", host->server().Port());
    host_ = std::move(host);
    ClientSession& own = host_->client();
    own.lobby().settings = options_.lobby;
    // The account and password typed on the login screen are read while it is still bound to the
    // old client, then handed to the host's own.
    own.SetLogin(lobby_->login.accountInput.text, lobby_->login.passwordInput.text);
    // The screens move to the host's client first; only then may the old client go.
    lobby_->Bind(own.lobby(), own.authenticator());
    client_.reset();
}

void LoginFlowScreen::EndHost() {
    // The screens must be off the host's client before the host is destroyed, because that client
    // goes with it.
    ReplaceClient();
    host_->Stop();
    host_.reset();
}

void LoginFlowScreen::StartServer() {
    if (NetworkActive()) return;
    auto server = Started<ServerSession>("the server", options_.serverPort);
    if (!server) return;
    log::Info("Drossmoor server running: UDP port {}, database {}", server->Port(),
              server->options().databaseFile.string());
    server_ = std::move(server);
}

void LoginFlowScreen::StopServer() {
    // Two clicks on Stop can both be queued before the first one runs; the second finds no server
    // and does nothing.
    if (!server_) return;
    server_->Stop();
    server_.reset();
    log::Info("the server stopped");
}

void LoginFlowScreen::BeginEnteringWorld() {
    ClientSession* c = client();
    // A repeated click is ignored while a load is running or the world is already open.
    if (!c || world_ || load_) return;
    // Remembered so that FollowEnds can tell a new refusal from old errors: with 2 errors here, a
    // third one ends the wait.
    errorsBeforeEntering_ = c->errors().size();
    entering_ = true;
    // The first step has no work, just a condition that holds once the server has put the
    // character in the world. The client is looked up anew each time, as it may be gone by then.
    Load({{"the character enters the world", {},
           [this] { return client() && client()->phase() == ClientPhase::World; }},
          {"the world screen", [this] { OpenWorld(); }}});
}

void LoginFlowScreen::OpenWorld() {
    ClientSession& c = *client();
    // The game session must run the whole host when there is one, or the server half would stand
    // still while its player is in the world.
    std::function<void()> frame;
    if (host_)
        frame = [host = host_.get()] { host->Frame(); };
    else
        frame = [own = &c] { own->Frame(); };
    game_ = std::make_unique<ClientGameSession>(c, std::move(frame));
    std::vector<const ui::Widget*> before;
    // The root's children are noted before the world screen opens, so that those it adds can be
    // told apart and removed on leaving.
    for (const auto& child : ui_->Root().Children()) before.push_back(child.get());
    world_ = std::make_unique<WorldScreen>(*game_, prefs_, audio_);
    world_->Open(*ui_);
    for (const auto& child : ui_->Root().Children())
        if (std::find(before.begin(), before.end(), child.get()) == before.end()) worldWidgets_.emplace_back(child.get());
}

// Does nothing when no world is open, so FollowEnds can call it before replacing any client or
// host.
void LoginFlowScreen::LeaveWorld() {
    if (!world_) return;
    if (!game_->error().empty()) log::Warning("{}", game_->error());
    // Must be read before the world screen is destroyed in the next step.
    graphics_ = world_->graphics();  // the level chosen in the world's settings holds for the town too
    world_.reset();
    // A widget may have been removed already, in which case its reference gives null and is passed
    // over.
    for (ui::WidgetRef& ref : worldWidgets_)
        if (ui::Widget* widget = ref.Get()) ui_->Root().RemoveChild(*widget);
    worldWidgets_.clear();
    // The HUD's slot drops went with it.
    ui_->onSlotDrop = nullptr;
    ui_->onSlotClear = nullptr;
    game_.reset();
}

// What ended since the last frame: the world left, a host stopped, a client gone offline, an entry that
// the server refused.
void LoginFlowScreen::FollowEnds() {
    if (world_ && world_->Finished()) LeaveWorld();
    if (host_) {
        if (host_->Stopped() || host_->client().net().State() == net::ClientState::Disconnected) {
            // The world goes first, since its game session holds a pointer to the host that
            // EndHost destroys.
            LeaveWorld();
            EndHost();
        }
    } else if (client_ && connectAttempted_ && client_->phase() == ClientPhase::Offline) {
        LeaveWorld();
        ReplaceClient();
    }
    // A refusal of the character (its error is in the popup) or a lost connection ends the wait.
    if (entering_ && !world_) {
        ClientSession* c = client();
        // The error count has to exceed the one noted at the start, so errors from an earlier
        // attempt do not end this one.
        if (!c || c->errors().size() > errorsBeforeEntering_ || c->phase() == ClientPhase::Offline) {
            loading_->Hide();
            load_.reset();
            entering_ = false;
        }
    }
}

void LoginFlowScreen::Update(const ScreenFrame& frame) {
    if (!ui_) return;
    std::vector<std::function<void()>> work;
    // The queue is swapped out before it runs: work queued by a callback lands in the emptied list
    // and waits for the next frame, and the loop's own list is not changed under it.
    work.swap(pending_);
    for (auto& w : work) w();

    if (switcher_) {
        switcher_->Update(frame.dt);
        loading_->Update();
        // Below this point the lobby, the backdrop and the client are used without a check, so
        // nothing passes until the switch is done without failure.
        if (!switcher_->done() || !failure_.empty()) return;
        switcher_.reset();
    }

    if (server_) server_->Frame();
    // Exactly one branch steps the session; running the host or client here as well would step it
    // twice in a frame.
    if (world_)
        world_->Update(frame);  // its session runs the client's (or the host's) frame
    else if (host_)
        host_->Frame();
    else if (client_)
        client_->Frame();
    if (load_) {
        loading_->Update();
        if (load_->isDone()) {
            load_.reset();
            entering_ = false;
        }
    }
    lobby_->Update();
    if (server_)
        serverStatus_->Update(ServerStatus{server_->Port(), server_->PlayersOnline()});
    else
        serverStatus_->Update(std::nullopt);

    if (!world_) {
        // The town is stepped only while it or the lobby can be seen, and stands still during
        // play.
        backdrop_->Step(frame.dt);
        backdropCamera_.Update(backdropFocus_, frame.input, frame.ui.IsPointerOverUi(), ObstacleLineCast(*backdrop_->world()));
        if (InLobby()) SelectPreviewAt(frame);
    }
    FollowEnds();
}

bool LoginFlowScreen::InLobby() const {
    // Repeats the choice made in client(), which is not const and so cannot be called here.
    const ClientSession* c = host_ ? &host_->client() : client_.get();
    return lobby_ && c && !world_ && c->phase() == ClientPhase::Lobby;
}

Camera LoginFlowScreen::LobbyCamera() const {
    Camera camera;
    camera.position = previews_.cameraPosition;
    camera.target = previews_.cameraTarget;
    return camera;
}

void LoginFlowScreen::SelectPreviewAt(const ScreenFrame& frame) {
    std::optional<Vector2> at;
    if (frame.input.MouseButtonDown(ui::PointerButton::Left)) at = frame.input.MousePosition();
    // A touch that began this frame overrides a mouse click, and of several such touches the last
    // one counts.
    for (const ui::Touch& touch : frame.input.Touches())
        if (touch.phase == ui::TouchPhase::Began) at = touch.position;
    if (!at || frame.ui.IsPointerOverUi()) return;
    const int32_t index = previews_.IndexAt(LobbyCamera().ScreenPointToRay(*at, frame.viewport));
    // A negative index means the ray met no preview, and the selection stays as it was.
    if (index >= 0) lobby_->selection.SelectPreview(index);
}

std::optional<Camera> LoginFlowScreen::WorldCamera() const {
    // There is no camera until the start's load is finished, even if the town is already built.
    if (switcher_ || !backdrop_) return std::nullopt;
    if (world_) return world_->WorldCamera();
    if (InLobby()) return LobbyCamera();
    return backdropCamera_.camera();
}

void LoginFlowScreen::DrawWorld(Renderer3D& renderer, TextOverlay& overlay) {
    if (world_) {
        world_->DrawWorld(renderer, overlay);
    } else if (InLobby()) {
        renderer.Ground(kLobbyFloor, Color::Hex(0x6B6F78FF));
        const Entity* marked = previews_.Marked();
        // With no preview marked, kNoObject clears the mark left from an earlier frame.
        previewView_->SetMarked(marked ? marked->id() : kNoObject);
        previewView_->Draw(renderer, overlay);
    } else if (backdropView_) {
        backdropView_->Draw(renderer, overlay);
    }
}

}  // namespace dm::app
