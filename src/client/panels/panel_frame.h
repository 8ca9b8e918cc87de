#pragma once
// What every game panel reads each frame, and how its buttons reach the server.
//
// Panels are retained widgets built once under a parent widget; Update(frame) sets them from the local
// player's replicated state. Without a local player a panel hides itself. Buttons send commands through
// SendCommand: on a pure client the replication layer carries them to the server, on a host (and in
// tests, whose worlds are hosts) the player's command runs at once.
#include <utility>

#include "client/net/client_replication.h"
#include "engine/ui/input_state.h"
#include "world/player/player.h"

namespace dm {

class PlayerInput;

struct PanelFrame {
    Player* player = nullptr;                  // the local player; none before it spawns
    const ui::InputState* input = nullptr;     // this frame's keys; none: no toggle keys
    bool textInputFocused = false;             // a text field has the keys: toggle keys wait
    ClientReplication* replication = nullptr;  // none: commands run here (a host)
    PlayerInput* playerInput = nullptr;        // for skill use from the skills panel
    double latency = 0;                        // the round trip to the server, seconds

    // The panel's toggle key went down this frame and no text field has the keys.
    bool KeyToggled(ui::KeyCode key) const { return input && !textInputFocused && input->KeyDown(key); }
};

// Command `Method` on the local player with `args`.
template <auto Method, typename... Args>
void SendCommand(const PanelFrame& frame, Args&&... args) {
    if (frame.player) SendCommand<Method>(frame.replication, *frame.player, std::forward<Args>(args)...);
}

}  // namespace dm
