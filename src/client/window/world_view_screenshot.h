#pragma once
// A picture of the world without a player at the keyboard: opens a window (on a private X server when
// there is no DISPLAY), loads a scene into a host world (server and client in one process), puts a
// character of a class at its start position as the local player, lets the world run for a while under
// the follow camera and writes what the last frame showed as a PNG file. The frames are the game
// window's (RunGameWindow), each `frameTime` of world time long.
//
// The window tests use it, and so can the program: a `--screenshot FILE --screenshot-after SECONDS`
// option registers the kinds (app::RegisterAllKinds), fills the options below from the command line
// (content folder from app::DefaultContentDir, `seconds` from --screenshot-after, `output` from
// --screenshot) and exits with 0 when the result is ok, else prints its error and exits with 1.
#include <filesystem>
#include <functional>
#include <string>

#include "client/world_view.h"
#include "world/character_classes.h"

namespace dm {

class Player;
namespace ui {
class UiContext;
}

struct WorldScreenshotOptions {
    std::filesystem::path contentDir;  // the content folder ("data"); its kinds must be registered
    std::string sceneName = "Drossmoor";
    std::string className = character_classes::kWarrior;  // the character template the local player is made from
    std::string characterName = "Hero";
    double seconds = 1.0;         // world time that passes before the picture
    double frameTime = 1.0 / 30;  // world time per frame: the run is the same on every machine
    int width = 1024;
    int height = 768;
    std::filesystem::path output;  // the PNG written
    // The interface over the world: built once before the first frame, refreshed every frame after the
    // world's; and the texts over the entities. Unset: no interface, plain names.
    std::function<void(ui::UiContext&, GameWorld&, Player&)> setUpInterface;
    std::function<void(ui::UiContext&, Player&)> updateInterface;
    WorldView::NameOverlay nameOverlay;
};

struct WorldScreenshotResult {
    bool ok = false;
    std::string error;         // what went wrong, when not ok
    int frames = 0;            // frames drawn
    size_t entitiesDrawn = 0;  // in the last frame
};

WorldScreenshotResult RunWorldScreenshot(const WorldScreenshotOptions& options);

}  // namespace dm
