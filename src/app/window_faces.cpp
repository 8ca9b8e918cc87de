/*
 * Builds and runs the program's windows: command line options become window options, a screen is
 * made, and RunWindow shows it, with a script if one was given. The login window runs without a
 * session, while the host and client runs start their own side first, wrap it in a
 * QuickStartSession and hand that to RunSessionWindow. Both shut down their side after the window
 * returns, whatever its exit code.
 */
#include "app/window_faces.h"

#include "app/commands.h"
#include "app/face_client.h"
#include "app/faces.h"
#include "app/host_session.h"
#include "app/login_flow_screen.h"
#include "app/panel_script.h"
#include "app/session_script.h"
#include "app/session_window.h"
#include "client/window/game_window.h"
#include "client/window/window_script.h"
#include "client/window/world_screen.h"
#include "content/scene_definition.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/prefs/preferences.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace dm::app {

namespace {

GameWindowOptions WindowOptionsFrom(const WindowFaceOptions& o) {
    GameWindowOptions w;
    w.window.width = o.width;
    w.window.height = o.height;
    // The delay is passed on only together with a file name; without one the window options keep
    // their own defaults.
    if (!o.screenshot.empty()) {
        w.screenshot = o.screenshot;
        w.screenshotAfter = o.screenshotAfter;
    }
    w.maxFramesPerSecond = o.maxFps;
    return w;
}

// The script of --script, with the session's verbs when there is a session; nullopt, the reason printed,
// when the file cannot be read or a step is wrong.
std::optional<WindowScript> LoadScript(const std::string& file, GameSession* session, WorldScreen* world) {
    std::ifstream in(file);
    if (!in) {
        log::Error("the script {} could not be read", file);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<WindowScript> script = WindowScript::Parse(text.str(), error);
    // The extra verbs go in after parsing but before Validate, so the check runs against the same
    // set of verbs the script will run with.
    if (script && session) AddSessionVerbs(*script, *session);
    if (script && world) AddPanelVerbs(*script, *world);
    // Validate runs only on a parsed script, so a parse error already in `error` is not
    // overwritten and gets logged below.
    if (script) error = script->Validate();
    if (!error.empty()) {
        log::Error("{}: {}", file, error);
        return std::nullopt;
    }
    return script;
}

// Runs the screen in the window, under the script when there is one; exit code 2 for a bad script.
int RunWindow(Screen& screen, const WindowFaceOptions& o, GameSession* session, WorldScreen* world = nullptr) {
    GameWindowOptions options = WindowOptionsFrom(o);
    std::optional<WindowScript> script;
    if (!o.script.empty()) {
        script = LoadScript(o.script, session, world);
        if (!script) return 2;
        // The options hold a pointer into the local `script`, which therefore has to stay in this
        // scope until RunGameWindow returns.
        options.script = &*script;
    }
    return RunGameWindow(screen, options).exitCode;
}

}  // namespace

void AddWindowOptions(CLI::App& command, WindowFaceOptions& o) {
    command.add_option("--screenshot", o.screenshot, "write a PNG of the window to FILE after --screenshot-after seconds, then exit");
    command.add_option("--screenshot-after", o.screenshotAfter, "seconds before the screenshot (and the start's loading done)")
        ->default_val(3)
        ->check(CLI::Range(0.0, 3600.0));
    command.add_option("--script", o.script, "drive the window with the steps in FILE (see docs/operations.md), then exit")
        ->check(CLI::ExistingFile);
    command.add_option("--max-fps", o.maxFps, "frames per second at most; 0 for no cap")
        ->default_val(60)
        ->check(CLI::Range(0.0, 1000.0));
    command.add_option("--width", o.width, "window width")->default_val(1280)->check(CLI::Range(320, 8192));
    command.add_option("--height", o.height, "window height")->default_val(720)->check(CLI::Range(240, 8192));
}

int RunLoginWindow(const WindowFaceOptions& o) {
    Preferences prefs;
    Audio audio;
    LoginFlowScreen screen(prefs, audio);
    // With no session and no world screen, neither the session verbs nor the panel verbs are added
    // to a script here.
    return RunWindow(screen, o, nullptr);
}

int RunSessionWindow(GameSession& session, const WindowFaceOptions& o) {
    // Preferences and audio are declared before the screen that is built on them, so they are
    // destroyed after it.
    Preferences prefs;
    Audio audio;
    WorldScreen screen(session, prefs, audio);
    // Until the player exists the camera rests on the town, where new characters start.
    if (const SceneDefinition* scene = session.scene(); scene && !scene->startPositions.empty())
        screen.SetIdleFocus(scene->startPositions.front().position, CameraMMO().distance);
    const int exitCode = RunWindow(screen, o, &session, &screen);
    // A bad script also gives a non-zero code, but LoadScript has logged that already, and a
    // session without an error adds nothing here.
    if (exitCode != 0 && !session.error().empty()) log::Error("{}", session.error());
    return exitCode;
}

int RunWindowedHost(const HostFaceOptions& o, const WindowFaceOptions& window) {
    if (!log::SetLevel(o.logLevel)) return 2;
    HostSession host(HostServerOptions(o));
    if (std::string failed = host.Start(); !failed.empty()) {
        log::Error("the host did not start: {}", failed);
        return 1;
    }
    // The session refers to the host and its client, so it is declared after the host and
    // destroyed first. Each step of the session runs one host frame, which is what keeps the
    // server going while the window is open.
    QuickStartSession session(host.client(), o.plan, [&] { host.Frame(); }, o.seconds);
    const int result = RunSessionWindow(session, window);
    // Reached for a bad script too, because the host is already running by the time the script is
    // loaded.
    host.Stop();
    return HostExitStatus(host, result);
}

int RunWindowedClient(const ClientFaceOptions& o, const WindowFaceOptions& window) {
    if (!log::SetLevel(o.logLevel)) return 2;
    if (!LoadCheckedContent(DefaultContentDir())) return 1;
    ClientSessionOptions options;
    if (!o.passwordSalt.empty()) options.login.passwordSalt = o.passwordSalt;
    ClientSession client(options);
    // Content is loaded before connecting, and a failure of either ends the run with 1 before any
    // window opens.
    if (!client.Connect(o.server)) return 1;
    QuickStartSession session(client, o.plan, [&] { client.Frame(); }, o.seconds);
    const int result = RunSessionWindow(session, window);
    // The session may have ended by an error or by the window closing rather than through Quit, so
    // the connection is closed here in each case.
    client.DisconnectAndWait();
    return result;
}

}  // namespace dm::app
