/*
 * Renders a scene without a player at the keyboard and saves the picture on the last planned
 * frame. Content, display, window, renderers and game world are set up in that order, and a step
 * that fails ends the run with a result holding the error text. The loop then moves a hand-driven
 * clock by a fixed step, runs the objects, updates the interface and camera, and draws the world
 * with the interface over it. Optional callbacks let the caller supply the interface and the name
 * overlay.
 */
#include "client/world_view_screenshot.h"

#include <algorithm>
#include <cmath>

#include "client/camera_mmo.h"
#include "client/world_view.h"
#include "content/content.h"
#include "content/object_template.h"
#include "content/scene_definition.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/render/render.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "world/game_world.h"
#include "world/player.h"
#include "world/scene_loader.h"

namespace dm {

namespace {

WorldScreenshotResult Failed(std::string error) {
    WorldScreenshotResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

WorldScreenshotResult RunWorldScreenshot(const WorldScreenshotOptions& options) {
    if (options.output.empty()) return Failed("no file to write the screenshot to");
    // The frame count is a division by this value, and the clock moves forward by it.
    if (options.frameTime <= 0) return Failed("the frame time must be above 0");

    // Replaces the process-wide content before the dict() look-ups below, and it stays current
    // after the function returns.
    SetCurrentContent(Content::FromFolder(options.contentDir));
    const auto* scenes = SceneDefinition::dict();
    const SceneDefinition* scene = scenes ? scenes->FindByName(options.sceneName) : nullptr;
    if (!scene) return Failed("no scene named " + options.sceneName + " in " + options.contentDir.string());
    const auto* templates = ObjectTemplate::dict();
    const ObjectTemplate* characterTemplate = templates ? templates->FindByName(options.className) : nullptr;
    if (!characterTemplate) return Failed("no character template named " + options.className);

    // A margin of 64 is added to at least 640 by 480: an 800 by 600 window gets a display of 864
    // by 664, a 320 by 200 window one of 704 by 544.
    VirtualDisplay display(std::max(options.width, 640) + 64, std::max(options.height, 480) + 64);
    if (!display.Available()) return Failed("no display: " + display.Error());
    WindowOptions windowOptions;
    windowOptions.title = "Drossmoor";
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.vsync = false;
    auto window = Window::Open(windowOptions);
    if (!window) return Failed("the window did not open");
    auto renderer = Renderer3D::Create();
    if (!renderer) return Failed("the world renderer did not start");
    auto uiRenderer = UiRenderer::Create(*window);
    if (!uiRenderer) return Failed("the interface renderer did not start");

    // Game time passes only where Advance is called, and the fixed seed starts the random numbers
    // alike in each run.
    ManualClock clock;
    Random random(1);
    World objects(clock, random);
    WorldScreenshotResult result;
    {
        // The inner scope ends the GameWorld before the World it is built on. Each return inside
        // it calls objects.Clear() first, while the GameWorld still exists.
        GameWorld world(objects, {true, true});
        if (std::string error = LoadScene(world, *scene); !error.empty()) {
            objects.Clear();
            return Failed(error);
        }
        // A class without start positions in the scene begins at the origin.
        std::vector<Vector3> starts = scene->StartPositionsFor(options.className);
        const Vector3 start = starts.empty() ? Vector3{} : starts.front();
        // The cast gives null when the template makes an entity that is not a Player.
        auto* player = dynamic_cast<Player*>(world.Instantiate(*characterTemplate, start));
        if (!player) {
            objects.Clear();
            return Failed("the template " + options.className + " made no player");
        }
        player->SetName(options.characterName);

        WorldView view(world, scene);
        view.SetLocalPlayer(player);
        if (options.nameOverlay) view.SetNameOverlay(options.nameOverlay);
        CameraMMO camera;
        const ViewLineCast blocked = ObstacleLineCast(world);
        ui::UiContext ui(window->Size());
        ui::InputState input;
        TextOverlay overlay;
        if (options.setUpInterface) options.setUpInterface(ui, world, *player);

        // Rounds to the nearest whole frame, with at least one: 2 seconds at 0.05 give 40 frames,
        // while 0.04 seconds at 0.1 round to 0 and become 1.
        const int frames = std::max(1, int(std::lround(options.seconds / options.frameTime)));
        for (int i = 0; i < frames && !window->ShouldClose(); ++i) {
            input.BeginFrame();
            window->PollEvents([&](const SDL_Event& e) {
                uiRenderer->ProcessEvent(e);
                TranslateEvent(e, input, window->Size());
            });
            // Time moves before the objects run, and the camera reads the player's position after
            // that, so the picture shows this frame's state.
            clock.Advance(options.frameTime);
            objects.Frame();
            if (options.updateInterface) options.updateInterface(ui, *player);
            ui.Update(options.frameTime);
            camera.Update(player->position(), input, ui.IsPointerOverUi(), blocked);
            const Camera eye = camera.camera();
            // The overlay is reused from frame to frame, so the previous names and popups have to
            // go first.
            overlay.Clear();
            renderer->Begin(eye, window->DrawableWidth(), window->DrawableHeight());
            view.Draw(*renderer, overlay);
            renderer->End();
            // Uses the same eye as the 3D pass, which keeps names over their entities.
            uiRenderer->Draw(ui, input, overlay.Project(eye, window->Size()));
            ++result.frames;
            if (i == frames - 1) {
                result.entitiesDrawn = view.VisibleEntities().size();
                // Taken once both renderers have drawn and before Swap hands the frame over.
                if (!window->Screenshot(options.output)) {
                    objects.Clear();
                    return Failed("the screenshot could not be written to " + options.output.string());
                }
            }
            window->Swap();
        }
        objects.Clear();
    }
    result.ok = result.frames > 0;
    if (!result.ok) result.error = "the window closed before the first frame";
    return result;
}

}  // namespace dm
