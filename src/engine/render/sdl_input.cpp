/*
 * Maps SDL events onto calls on InputState. TranslateEvent handles one event at a time and keeps
 * no state of its own; KeyFromSdl and Button turn SDL's codes into the engine's, and event types
 * it does not know are ignored.
 */
#include "engine/render/sdl_input.h"

namespace dm {

using ui::KeyCode;

// Letters, digits and function keys are mapped by their distance from the first of their range, so
// KeyCode must number each of these runs without gaps, as SDL does. SDLK_c is 2 past SDLK_a and
// becomes KeyCode::A + 2.
KeyCode KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        // Both Enter keys share one KeyCode, so a release of either is reported as a release of
        // Return.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

namespace {

// Returns false for other buttons and leaves `out` unset, so the caller may read it only after
// true.
bool Button(Uint8 sdlButton, ui::PointerButton& out) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            out = ui::PointerButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            out = ui::PointerButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = ui::PointerButton::Middle;
            return true;
        default:
            return false;
    }
}

}  // namespace

void TranslateEvent(const SDL_Event& e, ui::InputState& input, Vector2 windowSize) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Held keys make SDL repeat SDL_KEYDOWN, and the repeats are passed on as further
            // presses. Keys without a mapping arrive as KeyCode::None.
            input.SetKey(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            // Typed characters come as their own event, with layout and input method already
            // applied, rather than being derived from key codes. The text lies inside `e` and
            // lasts only as long as it.
            input.AddText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // The flag is false for mouse events SDL makes up from touches, which lets InputState
            // tell them from a real mouse.
            input.SetMousePosition({float(e.motion.x), float(e.motion.y)}, e.motion.which != SDL_TOUCH_MOUSEID);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The position is set before the button, so a press counts at the place it happened
            // even without a motion event first.
            input.SetMousePosition({float(e.button.x), float(e.button.y)}, e.button.which != SDL_TOUCH_MOUSEID);
            ui::PointerButton b;
            if (Button(e.button.button, b)) input.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // The fractional amount is preferred, with the whole steps used when it is 0. A
            // flipped wheel reports the opposite sign, so 0.5 is passed on as -0.5.
            const float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
            input.AddWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A touch at x = 0.25 in a window 800 wide lands at 200.
            const Vector2 at{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
            // The id stays the same from down to up, which keeps several fingers apart.
            const auto id = int64_t(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) input.TouchDown(id, at);
            if (e.type == SDL_FINGERMOTION) input.TouchMove(id, at);
            if (e.type == SDL_FINGERUP) input.TouchUp(id, at);
            break;
        }
        default:
            break;
    }
}

}  // namespace dm
