/*
 * Loads a scene, puts one character in it and runs the game window on a virtual display until a
 * screenshot is written. RunWorldScreenshot checks the options and names, builds the world and
 * hands a ScreenshotScreen to the window loop. That screen advances a manual clock by the frame's
 * time, steps the objects and then lets the camera follow the player. Simulated time thus comes
 * from the frame times and random numbers from a fixed seed, not from the wall clock.
 */
#include "client/window/world_view_screenshot.h"

#include <algorithm>

#include "client/camera_mmo.h"
#include "client/window/game_window.h"
#include "client/window/screen.h"
#include "client/world_view.h"
#include "content/content.h"
#include "content/object_template.h"
#include "content/scene_definition.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/render/virtual_display.h"
#include "engine/scene/world.h"
#include "world/game_world.h"
#include "world/player/player.h"
#include "world/scene_loader.h"

namespace dm {

namespace {

WorldScreenshotResult Failed(std::string error) {
    WorldScreenshotResult result;
    result.error = std::move(error);
    return result;
}

// The world on the manual clock, stepped by each frame's time, under the follow camera of the player.
class ScreenshotScreen final : public Screen {
public:
    // Keeps references to its arguments, so they must outlive the screen. The obstacle test is
    // built once, as the world stays the same for the whole run.
    ScreenshotScreen(const WorldScreenshotOptions& options, ManualClock& clock, GameWorld& world,
                     const SceneDefinition& scene, Player& player)
        : options_(options), clock_(clock), world_(world), player_(player), view_(world, &scene),
          blocked_(ObstacleLineCast(world)) {
        view_.SetLocalPlayer(&player);
        if (options.nameOverlay) view_.SetNameOverlay(options.nameOverlay);
    }

    void Open(ui::UiContext& ui) override {
        if (options_.setUpInterface) options_.setUpInterface(ui, world_, player_);
    }
    void Update(const ScreenFrame& frame) override {
        // The clock moves first so that the objects step at the new time, and the camera comes
        // last so that it follows the player's new position.
        clock_.Advance(frame.dt);
        world_.objects().Frame();
        if (options_.updateInterface) options_.updateInterface(frame.ui, player_);
        camera_.Update(player_.position(), frame.input, frame.ui.IsPointerOverUi(), blocked_);
    }
    std::optional<Camera> WorldCamera() const override { return camera_.camera(); }
    void DrawWorld(Renderer3D& renderer, TextOverlay& overlay) override {
        view_.Draw(renderer, overlay);
        // Counted after drawing and overwritten by the next frame, so the result reports the last
        // frame drawn.
        entitiesDrawn_ = view_.VisibleEntities().size();
    }
    bool Finished() const override { return false; }  // the screenshot ends the run

    size_t entitiesDrawn() const { return entitiesDrawn_; }

private:
    const WorldScreenshotOptions& options_;
    ManualClock& clock_;
    GameWorld& world_;
    Player& player_;
    WorldView view_;
    CameraMMO camera_;
    ViewLineCast blocked_;
    size_t entitiesDrawn_ = 0;
};

}  // namespace

WorldScreenshotResult RunWorldScreenshot(const WorldScreenshotOptions& options) {
    if (options.output.empty()) return Failed("no file to write the screenshot to");
    // With a step of 0 the manual clock would stand still.
    if (options.frameTime <= 0) return Failed("the frame time must be above 0");

    // Has to precede the lookups below, which read the loaded content. A missing dictionary is
    // reported like a missing name.
    SetCurrentContent(Content::FromFolder(options.contentDir));
    const auto* scenes = SceneDefinition::dict();
    const SceneDefinition* scene = scenes ? scenes->FindByName(options.sceneName) : nullptr;
    if (!scene) return Failed("no scene named " + options.sceneName + " in " + options.contentDir.string());
    const auto* templates = ObjectTemplate::dict();
    const ObjectTemplate* characterTemplate = templates ? templates->FindByName(options.className) : nullptr;
    if (!characterTemplate) return Failed("no character template named " + options.className);

    // Leaves 64 pixels beyond the window, and never less than 640 by 480 plus that margin: 320x200
    // gives 704x544, and 1280x720 gives 1344x784.
    VirtualDisplay display(std::max(options.width, 640) + 64, std::max(options.height, 480) + 64);
    if (!display.Available()) return Failed("no display: " + display.Error());

    ManualClock clock;
    Random random(1);
    World objects(clock, random);
    WorldScreenshotResult result;
    {
        // The inner scope ends the GameWorld before the objects it was built on. The exits from it
        // clear the objects first, while the GameWorld still exists.
        GameWorld world(objects, {true, true});
        if (std::string error = LoadScene(world, *scene); !error.empty()) {
            objects.Clear();
            return Failed(error);
        }
        std::vector<Vector3> starts = scene->StartPositionsFor(options.className);
        // The first start position for the class is used, or the origin when the scene has none.
        const Vector3 start = starts.empty() ? Vector3{} : starts.front();
        // Null when nothing was made and also when the template makes something other than a
        // player.
        auto* player = dynamic_cast<Player*>(world.Instantiate(*characterTemplate, start));
        if (!player) {
            objects.Clear();
            return Failed("the template " + options.className + " made no player");
        }
        player->SetName(options.characterName);

        ScreenshotScreen screen(options, clock, world, *scene, *player);
        GameWindowOptions window;
        window.window.title = "Drossmoor";
        window.window.width = options.width;
        window.window.height = options.height;
        window.window.vsync = false;
        window.screenshot = options.output;
        window.screenshotAfter = options.seconds;
        window.fixedFrameTime = options.frameTime;
        const GameWindowResult run = RunGameWindow(screen, window);
        result.frames = run.frames;
        result.entitiesDrawn = screen.entitiesDrawn();
        // Success means the file was written. An error from the run is passed on in either case,
        // and a run that ended with neither gets its own message.
        result.ok = run.screenshotWritten;
        if (!run.error.empty())
            result.error = run.error;
        else if (!result.ok)
            result.error = "the window closed before the screenshot";
        objects.Clear();
    }
    return result;
}

}  // namespace dm
