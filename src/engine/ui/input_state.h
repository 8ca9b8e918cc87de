#pragma once
// What the player's hands did this frame, independent of the window system: keys held and pressed, the
// mouse, touches, and the named axes the game steers with. The platform layer (engine/render's SDL
// translation) fills it; game code and tests read it, and tests may also fill it by hand.
//
// Axes: "Horizontal" is D or Right minus A or Left, "Vertical" is W or Up minus S or Down, each plus the
// value an on-screen joystick put in with SetVirtualAxis, so the sum can exceed 1 (callers normalise
// the direction). "Mouse ScrollWheel" is this frame's wheel movement.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace dm::ui {

// clang-format off
enum class KeyCode : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Count
};
// clang-format on

// The key's name as the game stores and shows it: "A", "Alpha1", "F3", "Tab", "LeftArrow".
std::string_view KeyName(KeyCode key);
// The key of a name written by KeyName; nullopt for any other text.
std::optional<KeyCode> KeyFromName(std::string_view name);

enum class PointerButton : uint8_t { Left, Right, Middle };
constexpr int kPointerButtonCount = 3;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    int64_t id = 0;
    Vector2 position;  // screen pixels, y downwards
    Vector2 delta;     // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    // Starts a new frame: forgets what went down or up, the wheel, typed text, touch deltas and ended touches.
    void BeginFrame();

    void SetKey(KeyCode key, bool down);
    bool Key(KeyCode key) const { return held_[Index(key)]; }
    bool KeyDown(KeyCode key) const { return down_[Index(key)]; }  // went down this frame
    bool KeyUp(KeyCode key) const { return up_[Index(key)]; }      // went up this frame
    bool AnyKeyDown() const;

    void SetMousePosition(Vector2 position, bool fromRealMouse = true);
    void SetMouseButton(PointerButton button, bool down);
    void AddWheel(float steps) { wheel_ += steps; }
    Vector2 MousePosition() const { return mouse_; }
    bool MouseButton(PointerButton b) const { return buttons_[int(b)]; }
    bool MouseButtonDown(PointerButton b) const { return buttonsDown_[int(b)]; }
    bool MouseButtonUp(PointerButton b) const { return buttonsUp_[int(b)]; }
    float Wheel() const { return wheel_; }
    // True once a real mouse (not a touch turned into mouse events) has been seen.
    bool MousePresent() const { return mousePresent_; }

    void TouchDown(int64_t id, Vector2 position);
    void TouchMove(int64_t id, Vector2 position);
    void TouchUp(int64_t id, Vector2 position);
    // Active touches plus those that ended this frame, in the order they began.
    const std::vector<Touch>& Touches() const { return touches_; }
    // Touches that have not ended.
    int ActiveTouchCount() const;

    void AddText(std::string_view utf8) { text_ += utf8; }
    const std::string& TypedText() const { return text_; }

    // The value of a named axis; 0 for names it does not know.
    float Axis(std::string_view name) const;
    // The contribution of an on-screen control to a named axis, kept until changed.
    void SetVirtualAxis(const std::string& name, float value);

private:
    static size_t Index(KeyCode key) { return size_t(key); }
    static constexpr size_t kKeys = size_t(KeyCode::Count);

    std::array<bool, kKeys> held_{}, down_{}, up_{};
    Vector2 mouse_;
    std::array<bool, kPointerButtonCount> buttons_{}, buttonsDown_{}, buttonsUp_{};
    float wheel_ = 0;
    bool mousePresent_ = false;
    std::vector<Touch> touches_;
    std::string text_;
    std::map<std::string, float, std::less<>> virtualAxes_;
};

}  // namespace dm::ui
