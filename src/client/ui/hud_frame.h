#pragma once
// What every panel of the HUD reads each frame, and how its buttons reach the server.
//
// Buttons send commands through SendCommand: on a pure client the replication layer carries them to the
// server, on a host (and in tests, whose worlds are hosts) the player's command runs at once.
#include <utility>

#include "client/local_player.h"
#include "client/net/client_replication.h"
#include "engine/ui/input_state.h"
#include "world/player/player.h"

namespace dm {

struct HudFrame {
    LocalPlayer* local = nullptr;           // none: no local player (before it spawns, in the lobby)
    const ui::InputState* input = nullptr;  // this frame's keys; none: no keys
    bool textInputFocused = false;          // a text field has the keys: hot keys and toggle keys wait
    double now = 0;                         // network time
    double dt = 0;                          // seconds since the last frame
    double latency = 0;                     // the round trip to the server, seconds
    double packetLoss = 0;                  // the share of datagrams to the server lost recently, 0 to 1
    bool reconnecting = false;              // the connection was lost; the client is on its way back

    Player* player() const { return local ? &local->player() : nullptr; }
    // `key` went down this frame and no text field has the keys.
    bool KeyDown(ui::KeyCode key) const {
        return key != ui::KeyCode::None && input && !textInputFocused && input->KeyDown(key);
    }
};

// Command `Method` on the local player with `args`, through the client's one command path.
template <auto Method, typename... Args>
void SendCommand(const HudFrame& frame, Args&&... args) {
    if (frame.local)
        SendCommand<Method>(frame.local->input().replication, frame.local->player(), std::forward<Args>(args)...);
}

}  // namespace dm
