#pragma once
// The game's panels over the shipped world in a real window (a private Xvfb when DISPLAY is not set),
// for the screenshot tests: the HUD, the panels and the local player are built on the screenshot's own
// interface, which ends with the run, so a test keeps only values past it. Each frame the HUD is updated
// as the world screen would, then the test's own look at the laid-out panels runs.
#include <functional>
#include <memory>
#include <string>

#include "client/local_player.h"
#include "client/panels/game_panels.h"
#include "client/ui/hud.h"
#include "client/window/world_view_screenshot.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui_scale.h"
#include "support/screenshot_check.h"
#include "support/temp_dir.h"

namespace dm::test {

struct PanelsScreenshot {
    PanelsScreenshot(const std::string& file, int width, int height) {
        options.contentDir = ShippedContentDir();
        options.seconds = 0.4;
        options.width = width;
        options.height = height;
        options.output = ScreenshotPath(file);
    }

    // `setUp` once the panels exist (open windows, place objects); `look` after each frame's layout;
    // `beforeUpdate`, when given, before each frame's HUD update (state set for show).
    WorldScreenshotResult Run(const std::function<void(GameWorld&, Player&)>& setUp,
                              const std::function<void(Player&)>& look,
                              const std::function<void(Player&)>& beforeUpdate = {}) {
        options.setUpInterface = [&](ui::UiContext& ui, GameWorld& world, Player& player) {
            hud = std::make_unique<Hud>(ui);
            panels = std::make_unique<GamePanels>(*hud);
            local = std::make_unique<LocalPlayer>(player, prefs);
            setUp(world, player);
        };
        options.updateInterface = [&](ui::UiContext& ui, Player& player) {
            if (beforeUpdate) beforeUpdate(player);
            HudFrame frame;
            frame.local = local.get();
            frame.now = player.Now();
            frame.latency = latency;
            hud->Update(frame);
            ui.Layout();
            look(player);
        };
        return RunWorldScreenshot(options);
    }

    // A rectangle of the interface in the picture's pixels: the window draws the interface scaled.
    ui::Rect InPicture(const ui::Rect& r) const {
        const float s = ui::UiScaleFor({float(options.width), float(options.height)});
        return {r.x * s, r.y * s, r.w * s, r.h * s};
    }

    double latency = 0;  // what the HUD's frames say of the round trip
    TempDir dir;
    Preferences prefs{dir.Path() / "prefs.json"};
    std::unique_ptr<Hud> hud;
    std::unique_ptr<GamePanels> panels;
    std::unique_ptr<LocalPlayer> local;
    WorldScreenshotOptions options;
};

}  // namespace dm::test
