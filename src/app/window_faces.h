#pragma once
// The program's windowed faces: the window options every windowed mode shares (size, and
// `--screenshot FILE --screenshot-after SECONDS`, which writes a PNG of the window after that time, once
// the start's loading screen is gone, and exits; and `--script FILE`, steps that drive the window as a
// player would and may take pictures on the way) and the runs: the bare program's login screen, and a game session shown in a window.
#include <string>

#include <CLI/CLI.hpp>

namespace dm {
class GameSession;
}

namespace dm::app {

struct ClientFaceOptions;
struct HostFaceOptions;

struct WindowFaceOptions {
    std::string screenshot;  // empty: no screenshot, run until the window closes
    double screenshotAfter = 3;
    int width = 1280;
    int height = 720;
    std::string script;  // a file of script steps (client/window/window_script.h); empty: none
    double maxFps = 60;  // 0: no cap
};

void AddWindowOptions(CLI::App& command, WindowFaceOptions& options);

// `drossmoor` without a subcommand: the login screen, and from it a client, a host or a dedicated
// server (LoginFlowScreen), until the window closes or a quit button.
int RunLoginWindow(const WindowFaceOptions& options);
// A session in the window, with the world screen and its HUD, until it ends or the window closes.
int RunSessionWindow(GameSession& session, const WindowFaceOptions& options);
// `drossmoor host` and `drossmoor client` in the window: the quick start of the command line's account
// and character into the world, shown from the first frame.
int RunWindowedHost(const HostFaceOptions& host, const WindowFaceOptions& window);
int RunWindowedClient(const ClientFaceOptions& client, const WindowFaceOptions& window);

}  // namespace dm::app
