#pragma once
// A screen of the windowed program: the login screen, the world with its HUD. The game window's loop
// (game_window.h) owns the window, the input and the interface context and runs one screen: Open once,
// then each frame Update after the input and DrawWorld before the interface is drawn over it.
#include <optional>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/renderer3d.h"
#include "engine/render/text_overlay.h"
#include "engine/ui/input_state.h"
#include "engine/ui/ui_context.h"

namespace dm {

class UiRenderer;

struct ScreenFrame {
    ui::UiContext& ui;
    ui::InputState& input;  // the frame's input; a screen may add virtual axes (the joystick)
    double dt = 0;          // seconds since the last frame
    Vector2 viewport;       // the window's size in interface units
};

class Screen {
public:
    virtual ~Screen() = default;
    // Builds the screen's widgets under the context's root.
    virtual void Open(ui::UiContext& ui) = 0;
    virtual void Update(const ScreenFrame& frame) = 0;
    // The camera the world is seen from this frame; nothing when the screen shows no world (the loop
    // then only clears the picture).
    virtual std::optional<Camera> WorldCamera() const = 0;
    // Adds the world's shapes (between the renderer's Begin and End) and its labels.
    virtual void DrawWorld(Renderer3D& renderer, TextOverlay& overlay) = 0;
    // Before the world: pictures drawn offscreen that the interface shows as icons
    // (UiRenderer::IconTarget, which keeps them).
    virtual void DrawOffscreen(Renderer3D&, UiRenderer&) {}
    // The loop ends once this is true.
    virtual bool Finished() const = 0;
    // True while the screen builds what it shows at start (behind its loading screen); the screenshot
    // waits for the end of it.
    virtual bool Starting() const { return false; }
    // The frames a second the player chose at most (0: no cap), which the loop keeps instead of its own
    // option; nothing while they never chose.
    virtual std::optional<double> FrameCap() const { return std::nullopt; }
    // What the program exits with when the screen finished by itself.
    virtual int ExitCode() const { return 0; }
};

}  // namespace dm
