// The bare program's screens without a window, clicked as a player would: the start's loading screen,
// the login screen, a host or a client connected over loopback to a server in this process, the
// character made and chosen in the lobby (by a click on its preview), the way into the world behind the
// loading screen, the world screen, and back to the login screen when the player quits. And the
// dedicated server started and stopped from the login screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/commands.h"
#include "app/login_flow_screen.h"
#include "child_process.h"
#include "client/flow/quality_buttons.h"
#include "client/window/game_window.h"
#include "client/world_view.h"
#include "client/ui/hud.h"
#include "engine/audio/audio.h"
#include "engine/prefs/preferences.h"
#include "engine/render/virtual_display.h"
#include "server/replication/server_networking.h"
#include "support/screenshot_check.h"
#include "support/temp_dir.h"
#include "world/player/player.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer reads its options through this hook: the sound device may bring D-Bus, whose leaks the
// suppressions name.
extern "C" const char* __lsan_default_options() { return "suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS; }
#endif

namespace dm::app {
namespace {

class LoginFlowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RegisterAllKinds();
    }

    void Open(LoginFlowOptions options) {
        options.databaseFile = dir.Path() / "Database.sqlite";
        options.hostPort.reset();  // nobody else joins the tests' hosts
        options.serverPort = 0;
        screen = std::make_unique<LoginFlowScreen>(prefs, audio, std::move(options));
        screen->Open(*ui);
        ASSERT_TRUE(Until([&] { return screen->stage() == LoginFlowScreen::Stage::Login; }));
    }
    void Frame() {
        if (beside) beside();
        if (window) {
            window->Frame(*screen, 1.0 / 30);
            window->window().Swap();
            return;
        }
        screen->Update(ScreenFrame{*ui, input, 1.0 / 30, ui->ScreenSize()});
        ui->Update(1.0 / 30);
        ui->Layout();
        input.BeginFrame();
    }
    bool Until(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }
    // For what the transport tells in its own time (a disconnect over loopback): frames for at most
    // `seconds` of the wall clock.
    bool UntilWithin(double seconds, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    void Type(ui::InputField& field, const std::string& text) {
        ui->Focus(&field);
        ui->EditText(field, text);
        ui->Focus(nullptr);
    }
    LobbyScreens& lobby() { return *screen->lobby(); }
    NetworkState State() { return screen->client()->lobby().state; }

    void LogIn(const char* button) {
        Type(lobby().login.accountInput, "hero");
        Type(lobby().login.passwordInput, "secret12");
        Frame();
        ASSERT_TRUE(ui->Click(std::string("Login/") + button));
        ASSERT_TRUE(Until([&] { return screen->client() && State() == NetworkState::Lobby; }));
        EXPECT_FALSE(lobby().login.panel.visible);
        EXPECT_TRUE(lobby().selection.panel.visible);
    }
    // Makes an Archer named Brannoc on the creation screen; he stands in the lobby.
    void CreateArcher() {
        ASSERT_TRUE(ui->Click("CharacterSelection/CreateButton"));
        Frame();
        Type(lobby().creation.nameInput, "Brannoc");
        ASSERT_TRUE(ui->Click("CharacterCreation/ArcherButton"));
        Frame();
        ASSERT_TRUE(ui->Click("CharacterCreation/CreateButton"));
        ASSERT_TRUE(Until([&] { return screen->previews().Count() == 1; }));
    }
    // The Archer, picked by a click on his preview, enters the world.
    void CreateChooseAndEnter() {
        CreateArcher();

        // The preview stands in front of the lobby camera: a click on it selects it.
        const Entity* preview = screen->previews().Preview(0);
        ASSERT_NE(preview, nullptr);
        const auto shown = screen->WorldCamera()->WorldToScreen(preview->position() + Vector3{0, 1, 0}, ui->ScreenSize());
        ASSERT_TRUE(shown.has_value());
        input.SetMousePosition(shown->position);
        input.SetMouseButton(ui::PointerButton::Left, true);
        Frame();
        input.SetMouseButton(ui::PointerButton::Left, false);
        EXPECT_EQ(screen->client()->lobby().selection, 0);
        EXPECT_EQ(screen->previews().Marked(), preview);
        Frame();

        ASSERT_TRUE(ui->Click("CharacterSelection/StartButton"));
        Frame();
        EXPECT_EQ(screen->stage(), LoginFlowScreen::Stage::EnteringWorld);
        EXPECT_TRUE(LoadingScreen::Instance()->panel.visible);
        ASSERT_TRUE(Until([&] { return screen->stage() == LoginFlowScreen::Stage::World; }));
        EXPECT_FALSE(LoadingScreen::Instance()->panel.visible);
        ASSERT_TRUE(Until([&] { return screen->worldScreen()->local() != nullptr; }));
        EXPECT_EQ(screen->worldScreen()->local()->player().name(), "Brannoc");
        EXPECT_EQ(screen->worldScreen()->local()->player().className, "Archer");
        EXPECT_TRUE(screen->worldScreen()->hud()->skillbar().panel().VisibleInHierarchy());
        EXPECT_FALSE(lobby().login.panel.visible);
        EXPECT_FALSE(lobby().selection.panel.visible);
    }
    // The HUD's quit: back on the login screen with a new client, the texts kept, every button free.
    void QuitToLogin() {
        screen->worldScreen()->hud()->shortcuts().onQuit();
        ASSERT_TRUE(Until([&] { return screen->stage() == LoginFlowScreen::Stage::Login; }));
        Frame();
        EXPECT_EQ(screen->worldScreen(), nullptr);
        EXPECT_EQ(ui->FindByName("Hud"), nullptr) << "the world's widgets went with it";
        EXPECT_TRUE(lobby().login.panel.visible);
        EXPECT_EQ(lobby().login.accountInput.text, "hero");
        EXPECT_TRUE(lobby().login.loginButton.interactable);
        EXPECT_TRUE(lobby().login.hostButton.interactable);
        EXPECT_TRUE(lobby().popup.visible);
        EXPECT_EQ(lobby().popup.Message().text, "Disconnected.");
    }

    test::TempDir dir;
    Preferences prefs{dir.Path() / "prefs.json"};
    Audio audio;
    ui::UiContext ownUi{{1280, 720}};
    ui::UiContext* ui = &ownUi;
    std::unique_ptr<GameWindow> window;  // when set, frames are the window's and ui is its interface
    ui::InputState input;
    std::unique_ptr<LoginFlowScreen> screen;
    std::function<void()> beside;  // runs before each frame: a server in this process
};

TEST_F(LoginFlowTest, TheHostButtonStartsAHostAndTheNewCharacterPlaysInIt) {
    // Everything in view is drawn, however far: what the host leaves out is left out by interest alone.
    prefs.SetInt(QualityButtons::kPreference, QualityButtons::kHigh);
    Open({});
    EXPECT_EQ(screen->host(), nullptr);
    LogIn("HostButton");
    ASSERT_NE(screen->host(), nullptr);
    EXPECT_TRUE(screen->client()->IsHostClient());
    // A host runs: none of the buttons that start something may start another.
    EXPECT_FALSE(lobby().login.loginButton.interactable);
    EXPECT_FALSE(lobby().login.hostButton.interactable);
    EXPECT_FALSE(lobby().login.dedicatedButton.interactable);

    CreateChooseAndEnter();
    EXPECT_EQ(screen->host()->server().PlayersOnline(), 1u);

    // The monsters beyond the host's player's view stay in the shared world but are not drawn, as a pure
    // client would not have them; those around it are.
    for (int i = 0; i < 10; ++i) Frame();
    const ServerNetworking& interest = screen->host()->server().networking();
    const WorldView& view = *screen->worldScreen()->view();
    const auto visible = view.VisibleEntities();
    const auto shown = [&](const WorldObject* o) { return std::find(visible.begin(), visible.end(), o) != visible.end(); };
    size_t unseen = 0;
    for (WorldObject* monster : screen->host()->server().world().objects().FindAllWithTag("Monster")) {
        if (interest.IsRenderedOnHost(monster->id())) continue;
        ++unseen;
        EXPECT_FALSE(shown(monster)) << monster->name();
    }
    EXPECT_GT(unseen, 0u) << "the canyon's monsters are far from the town";
    EXPECT_TRUE(shown(&screen->worldScreen()->local()->player()));
    QuitToLogin();
    EXPECT_EQ(screen->host(), nullptr) << "the host stops when its player quits";
}

TEST_F(LoginFlowTest, ACharacterTheServerCannotLoadIsRefusedInThePopupAndTheLobbyComesBack) {
    Open({});
    LogIn("HostButton");
    CreateArcher();
    // His row stops loading behind the lobby's back (an operator's edit): the list shown still has him.
    ASSERT_EQ(test::Sqlite(dir.Path() / "Database.sqlite", "UPDATE characters SET class='Ghost' WHERE name='Brannoc'"),
              "");
    lobby().selection.SelectPreview(0);
    Frame();
    ASSERT_TRUE(ui->Click("CharacterSelection/StartButton"));
    Frame();
    ASSERT_TRUE(Until([&] { return lobby().popup.visible; }));
    EXPECT_EQ(lobby().popup.Message().text, "character could not be loaded");
    ASSERT_TRUE(Until([&] { return screen->stage() == LoginFlowScreen::Stage::Login; })) << "the wait ends";
    EXPECT_FALSE(LoadingScreen::Instance()->panel.visible);
    EXPECT_EQ(State(), NetworkState::Lobby);
    EXPECT_TRUE(lobby().selection.panel.visible);
    EXPECT_EQ(screen->previews().Count(), 0u) << "the new list no longer has him";
    EXPECT_EQ(screen->host()->server().PlayersOnline(), 0u);
}

TEST_F(LoginFlowTest, LoginConnectsToTheChosenServerAndTheServersRefusalShowsInThePopup) {
    ServerSessionOptions serverOptions;
    serverOptions.databaseFile = dir.Path() / "Server.sqlite";
    serverOptions.port = 0;
    ServerSession server(serverOptions);
    ASSERT_EQ(server.Start(), "");
    LoginFlowOptions options;
    options.lobby.serverList = {{"Nowhere", "127.0.0.1:1"}, {"Test", "127.0.0.1:" + std::to_string(server.Port())}};
    Open(options);
    beside = [&] { server.Frame(); };
    ui::DropDown& servers = lobby().login.serverDropdown;
    ASSERT_EQ(servers.options, (std::vector<std::string>{"Nowhere", "Test"}));

    // Nobody answers at the first entry: the screen says it connects and offers Cancel, which ends it.
    Type(lobby().login.accountInput, "hero");
    Type(lobby().login.passwordInput, "secret12");
    Frame();
    ASSERT_TRUE(ui->Click("Login/LoginButton"));
    Frame();
    Frame();
    EXPECT_EQ(lobby().login.statusText.text, "Connecting...");
    EXPECT_TRUE(lobby().login.cancelButton.visible);
    EXPECT_FALSE(lobby().login.loginButton.interactable);
    ASSERT_TRUE(ui->Click("Login/CancelButton"));
    ASSERT_TRUE(UntilWithin(30, [&] { return lobby().login.loginButton.interactable; }));
    EXPECT_EQ(lobby().login.statusText.text, "");
    EXPECT_FALSE(lobby().login.cancelButton.visible);
    if (lobby().popup.visible) {
        ASSERT_TRUE(ui->Click("Popup/OK"));
    }

    servers.SetSelected(1, false);

    // A password the authenticator refuses keeps Login disabled.
    Type(lobby().login.accountInput, "hero");
    Type(lobby().login.passwordInput, "");
    Frame();
    EXPECT_FALSE(lobby().login.loginButton.interactable);

    LogIn("LoginButton");
    EXPECT_FALSE(screen->client()->IsHostClient());
    EXPECT_EQ(screen->host(), nullptr);
    CreateChooseAndEnter();
    EXPECT_EQ(server.PlayersOnline(), 1u);
    QuitToLogin();
    ASSERT_TRUE(ui->Click("Popup/OK"));

    // Again, on the new client, with a wrong password: the server's refusal shows in the popup, and the
    // client it ended is replaced, so the next try can start.
    Type(lobby().login.passwordInput, "wrongpass1");
    Frame();
    ASSERT_TRUE(ui->Click("Login/LoginButton"));
    ASSERT_TRUE(Until([&] { return lobby().popup.visible; }));
    EXPECT_EQ(lobby().popup.Message().text.rfind("Invalid account", 0), 0u) << lobby().popup.Message().text;
    ASSERT_TRUE(UntilWithin(30, [&] {
        return screen->client()->net().State() == net::ClientState::Disconnected && lobby().login.loginButton.interactable;
    }));
    beside = nullptr;
    screen.reset();
    server.Stop();
}

TEST_F(LoginFlowTest, TheServerButtonRunsADedicatedServerUntilStop) {
    Open({});
    ASSERT_TRUE(ui->Click("Login/DedicatedButton"));
    ASSERT_TRUE(Until([&] { return screen->server() != nullptr; }));
    Frame();
    ASSERT_TRUE(screen->serverStatus()->panel.visible);
    EXPECT_EQ(screen->serverStatus()->statusText.text,
              "Running on UDP port " + std::to_string(screen->server()->Port()) + ", 0 players online");
    EXPECT_NE(screen->server()->Port(), 0);
    EXPECT_EQ(screen->client()->localPlayer(), nullptr) << "nobody plays in this process";
    EXPECT_TRUE(lobby().login.panel.visible);
    EXPECT_FALSE(lobby().login.dedicatedButton.interactable);
    EXPECT_FALSE(lobby().login.hostButton.interactable);

    ASSERT_TRUE(ui->Click("ServerStatus/StopButton"));
    Frame();
    Frame();
    EXPECT_EQ(screen->server(), nullptr);
    EXPECT_FALSE(screen->serverStatus()->panel.visible);
    EXPECT_TRUE(lobby().login.dedicatedButton.interactable);
}

// In a real window (a private Xvfb when DISPLAY is not set): the lobby after a host started and an
// Archer was made, kept as "screenshots/lobby.png": the Archer stands where the lobby camera shows him.
TEST_F(LoginFlowTest, TheLobbyIsDrawnWithTheNewCharacterStandingInIt) {
    VirtualDisplay display(1100, 860);
    if (!display.Available()) {
        if (!VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no DISPLAY and no Xvfb: " << display.Error();
        FAIL() << display.Error();
    }
    WindowOptions options;
    options.width = 800;
    options.height = 600;
    options.vsync = false;
    std::string error;
    window = GameWindow::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    ui = &window->ui();
    Open({});
    LogIn("HostButton");
    CreateArcher();
    Frame();

    window->Frame(*screen, 1.0 / 30);
    const auto path = test::ScreenshotPath("lobby.png");
    ASSERT_TRUE(window->window().Screenshot(path));
    const Pixels picture = LoadImage(path);
    ASSERT_EQ(picture.width, 800);
    EXPECT_GE(test::DistinctColours(picture), 16u);
    const Entity* archer = screen->previews().Preview(0);
    ASSERT_NE(archer, nullptr);
    const auto shown = screen->WorldCamera()->WorldToScreen(archer->position() + Vector3{0, 1, 0}, {800, 600});
    ASSERT_TRUE(shown.has_value());
    const ui::Rect around{shown->position.x - 40, shown->position.y - 60, 80, 120};
    EXPECT_GT(test::ShadesOf(picture, around, WorldPalette::PlayerClass("Archer")), 100) << "no Archer where he stands";
    // The window goes before its display does.
    screen.reset();
    window.reset();
    ui = &ownUi;
}

}  // namespace
}  // namespace dm::app
