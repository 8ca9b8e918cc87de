#pragma once
// SDL's events turned into the frame's InputState (engine/ui/input_state.h): keys by their key code on
// the current keyboard layout, mouse position, buttons and wheel, touches in window units, typed text.
// Call InputState::BeginFrame() before the frame's events, then this for each of them.
#include <SDL.h>

#include "engine/core/math.h"
#include "engine/ui/input_state.h"

namespace dm {

// `windowSize` (Window::Size()) scales the touch positions, which SDL gives as fractions of the window.
void TranslateEvent(const SDL_Event& event, ui::InputState& input, Vector2 windowSize);
// The key for an SDL key code; KeyCode::None for keys the game has no name for.
ui::KeyCode KeyFromSdl(SDL_Keycode key);

}  // namespace dm
