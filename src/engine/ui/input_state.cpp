/*
 * Turns input events into state that can be polled for a frame. The setters store what is held
 * and, beside it, what changed, and the queries read both until BeginFrame clears the changes.
 * BeginFrame therefore has to run before the new frame's events are fed in, or it would erase them
 * unread. Held keys and buttons, the mouse position and the virtual axes carry over from frame to
 * frame.
 */
#include "engine/ui/input_state.h"

#include <algorithm>

namespace dm::ui {

namespace {

// clang-format off
constexpr std::string_view kKeyNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Space", "Return", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
};
// clang-format on
static_assert(std::size(kKeyNames) == size_t(KeyCode::Count), "every key code needs its name");

}  // namespace

std::string_view KeyName(KeyCode key) {
    // A value outside the table, KeyCode::Count included, reads as "None".
    return size_t(key) < std::size(kKeyNames) ? kKeyNames[size_t(key)] : kKeyNames[0];
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    // The match is exact and case-sensitive; "None" is found too and gives KeyCode::None, not
    // nullopt.
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (kKeyNames[i] == name) return KeyCode(i);
    return std::nullopt;
}

void InputState::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    buttonsDown_.fill(false);
    buttonsUp_.fill(false);
    wheel_ = 0;
    text_.clear();
    // Ended touches go here and not in TouchUp, so that the frame in which a finger lifted can
    // still see them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) {
        t.delta = {};
        t.phase = TouchPhase::Stationary;
    }
}

void InputState::SetKey(KeyCode key, bool down) {
    const size_t i = Index(key);
    if (key == KeyCode::None || i >= kKeys || held_[i] == down) return;  // key repeat changes nothing
    // A press and release within one frame leave the key not held but set both its down and up
    // flags, so a quick tap is still seen.
    held_[i] = down;
    (down ? down_ : up_)[i] = true;
}

bool InputState::AnyKeyDown() const { return std::find(down_.begin(), down_.end(), true) != down_.end(); }

void InputState::SetMousePosition(Vector2 position, bool fromRealMouse) {
    mouse_ = position;
    if (fromRealMouse) mousePresent_ = true;
}

void InputState::SetMouseButton(PointerButton button, bool down) {
    const int i = int(button);
    if (buttons_[i] == down) return;
    buttons_[i] = down;
    (down ? buttonsDown_ : buttonsUp_)[i] = true;
}

void InputState::TouchDown(int64_t id, Vector2 position) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    // An ended touch does not block its id: a finger that lifts and lands again within a frame
    // gets a second entry.
    if (it != touches_.end() && it->phase != TouchPhase::Ended) return;
    touches_.push_back({id, position, {}, TouchPhase::Began});
}

void InputState::TouchMove(int64_t id, Vector2 position) {
    for (auto& t : touches_) {
        if (t.id != id || t.phase == TouchPhase::Ended) continue;
        // Several moves in a frame add up: x going from 10 to 13 to 18 gives a delta of 8.
        t.delta = t.delta + (position - t.position);
        t.position = position;
        // A new touch stays Began for its whole first frame, even when it moves.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        return;
    }
}

void InputState::TouchUp(int64_t id, Vector2 position) {
    for (auto& t : touches_) {
        if (t.id != id || t.phase == TouchPhase::Ended) continue;
        t.delta = t.delta + (position - t.position);
        t.position = position;
        t.phase = TouchPhase::Ended;
        return;
    }
}

int InputState::ActiveTouchCount() const {
    return int(
        std::count_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.phase != TouchPhase::Ended; }));
}

float InputState::Axis(std::string_view name) const {
    float keys = 0;
    if (name == "Horizontal") {
        // Opposite directions cancel to 0, and D together with RightArrow still counts as 1.
        keys = float(Key(KeyCode::D) || Key(KeyCode::RightArrow)) - float(Key(KeyCode::A) || Key(KeyCode::LeftArrow));
    } else if (name == "Vertical") {
        keys = float(Key(KeyCode::W) || Key(KeyCode::UpArrow)) - float(Key(KeyCode::S) || Key(KeyCode::DownArrow));
    } else if (name == "Mouse ScrollWheel") {
        keys = wheel_;
    }
    auto it = virtualAxes_.find(name);
    return keys + (it == virtualAxes_.end() ? 0.0f : it->second);
}

void InputState::SetVirtualAxis(const std::string& name, float value) { virtualAxes_[name] = value; }

}  // namespace dm::ui
