// The game client's frame as the player runs it: the starter world with a Warrior as the local player
// and wolves around it in view, the real HUD (attack button and joystick, skillbar, shortcut bar), the
// world step, the follow camera and the drawing of world and interface in a 1280 x 720 window under Xvfb
// with Mesa's software renderer. Each frame waits for the drawing to finish, so the time is the work
// itself. The cases:
// - 200 visible: what a client connected to a server holds (the entities in the hero's interest cells,
//   as the server's proximity grid sends them), topped up with wolves to 200 entities in all; at the
//   Medium graphics quality (the default), and at High (every entity and every name drawn).
// - crowd: every entity of the starter world and 200 wolves around the hero at High, the heaviest frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "bench_support.h"
#include "app/commands.h"
#include "client/flow/quality_buttons.h"
#include "client/world_view.h"
#include "client/window/game_window.h"
#include "client/window/scene_session.h"
#include "client/window/world_screen.h"
#include "content/content.h"
#include "content/object_template.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/prefs/preferences.h"
#include "engine/render/virtual_display.h"
#include "server/replication/interest_checker.h"
#include "world/character_classes.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace {

using namespace dm;

enum class Case { Visible200, Crowd };

constexpr int kVisibleEntities = 200;
constexpr int kCrowdWolves = 200;

// With `asClient`, the session as a client connected to a server sees it: only the entities its player's
// interest cells hold (the server's proximity grid at its default range). Else every entity, as a host
// or a game alone sees them.
class BenchSession : public SceneSession {
public:
    explicit BenchSession(bool asClient) : SceneSession("Drossmoor"), asClient_(asClient) {}
    std::function<bool(const Entity&)> visibility() override {
        if (!asClient_) return {};
        return [this](const Entity& entity) {
            const Player* hero = localPlayer();
            return !hero || grid_.OnCheckObserver(entity, hero->position());
        };
    }

private:
    bool asClient_;
    NetworkProximityGridChecker grid_;
};

void BM_GameClientFrame(benchmark::State& state, Case shown, int quality) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    log::SetLevel(spdlog::level::warn);
    app::RegisterAllKinds();
    SetCurrentContent(Content::FromFolder(DROSSMOOR_SOURCE_DIR "/data"));
    VirtualDisplay display(1400, 900);
    if (!display.Available()) {
        state.SkipWithError("no display");
        return;
    }
    BenchSession session(shown == Case::Visible200);
    Player* hero = session.AddLocalPlayer(character_classes::kWarrior, "Hero");
    const ObjectTemplate* wolf = ObjectTemplate::dict()->FindByName("PlainsWolf");
    if (!hero || !wolf) {
        state.SkipWithError("no starter world");
        return;
    }
    int wolves = kCrowdWolves;
    if (shown == Case::Visible200) {
        // The entities the client sees before the wolves, counted as the screen's view counts them.
        WorldView seen(*session.world(), session.scene());
        seen.SetVisibility(session.visibility());
        wolves = kVisibleEntities - int(seen.VisibleEntities().size());
    }
    // A square of wolves around the hero (20 a row), all inside the follow camera's view.
    const Vector3 at = hero->position();
    for (int i = 0; i < wolves; ++i)
        session.world()->Instantiate(*wolf, at + Vector3{float(i % 20) * 1.6f - 15, 0, float(i / 20) * 2.4f - 10});

    // Preferences of their own, removed at the end (after the screen's end saved the skillbar).
    struct RemovedAtEnd {
        std::filesystem::path file;
        ~RemovedAtEnd() { std::filesystem::remove(file); }
    } prefsFile{std::filesystem::temp_directory_path() / ("drossmoor-bench-prefs-" + std::to_string(getpid()) + ".json")};
    Preferences prefs(prefsFile.file);
    prefs.SetInt(QualityButtons::kPreference, quality);
    Audio audio;
    WorldScreen screen(session, prefs, audio);
    std::string error;
    WindowOptions options;
    options.vsync = false;
    auto window = GameWindow::Open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    screen.Open(window->ui());
    for (int i = 0; i < 10; ++i) window->Frame(screen, 1.0 / 60, true);  // the first frames build caches
    screen.hud()->narrative().panel().Hide();  // the new character's welcome: read once, then play

    // Wall-clock and calling-thread CPU time of each part (see FrameTimes).
    double ui = 0, uiCpu = 0, hud = 0, world = 0, worldCpu = 0, update = 0;
    for (auto _ : state) {
        const FrameTimes t = window->Frame(screen, 1.0 / 60, true);
        window->window().Swap();
        ui += t.interface.wall + screen.lastHudSeconds();
        uiCpu += t.interface.cpu + screen.lastHudSeconds();
        hud += screen.lastHudSeconds();
        world += t.world.wall;
        worldCpu += t.world.cpu;
        update += t.update.wall - screen.lastHudSeconds();
    }
    const double n = double(state.iterations());
    state.counters["ui_ms"] = 1000 * ui / n;
    state.counters["ui_cpu_ms"] = 1000 * uiCpu / n;
    state.counters["hud_refresh_ms"] = 1000 * hud / n;
    state.counters["world_ms"] = 1000 * world / n;
    state.counters["world_cpu_ms"] = 1000 * worldCpu / n;
    state.counters["step_ms"] = 1000 * update / n;
    state.counters["entities"] = double(screen.view() ? screen.view()->VisibleEntities().size() : 0);
    state.counters["wolves"] = double(wolves);
    // The texts drawn over the world in the last frame (names and damage numbers on screen).
    if (const auto camera = screen.WorldCamera())
        state.counters["labels"] = double(window->overlay().Project(*camera, window->window().Size()).size());
}
// Targets: the whole frame within 16.7 ms (60 frames a second); the interface's share (ui_ms: HUD refresh,
// UiContext update and drawing the widgets and labels) under 2 ms.
BENCHMARK_CAPTURE(BM_GameClientFrame, visible200, Case::Visible200, QualityButtons::kMedium)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The same at High, for comparison.
BENCHMARK_CAPTURE(BM_GameClientFrame, visible200_high, Case::Visible200, QualityButtons::kHigh)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The heaviest frame, for comparison; target: the whole frame within 16.7 ms.
BENCHMARK_CAPTURE(BM_GameClientFrame, crowd, Case::Crowd, QualityButtons::kHigh)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
