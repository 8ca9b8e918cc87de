#pragma once
// What a panel of the game's interface sees each frame, and the interface every panel of the HUD has, so
// that the client's frame can refresh them all in one loop. A panel builds its widgets once under the
// parent it is given and rewrites their contents every Update from the local player's replicated state;
// without a local player it hides.
#include "engine/ui/input_state.h"
#include "engine/ui/ui_context.h"

namespace dm {

class LocalPlayer;

struct HudFrame {
    ui::UiContext& ui;
    const ui::InputState& input;
    LocalPlayer* local = nullptr;  // null: no local player
    double now = 0;                // network time
    double dt = 0;                 // seconds since the last frame
};

class HudPanel {
public:
    virtual ~HudPanel() = default;
    virtual void Update(const HudFrame& frame) = 0;
};

}  // namespace dm
