/*
 * Turns the text of a script into steps and plays them back as SDL events spread over the window's
 * frames. Parse splits and checks what can be checked alone, AddVerb registers the program's own
 * verbs, and Validate then compares the steps with both verb tables. After that BeforeFrame and
 * AfterFrame take turns around the drawing of a frame. They share the index of the next step, a
 * pending release and a pending screenshot. BeforeFrame reads arguments by index without counting
 * them, so it relies on Validate having returned empty.
 */
#include "client/window/window_script.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <sstream>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/window.h"

namespace dm {

namespace {

// The verbs every script has, with the number of arguments each takes.
const std::map<std::string, size_t>& BuiltInVerbs() {
    // Validate compares these counts with the parsed arguments. `type` counts 1 however many words
    // it has, because Parse keeps its text whole.
    static const std::map<std::string, size_t> verbs = {
        {"wait", 1}, {"key", 1}, {"type", 1}, {"click", 2}, {"screenshot", 1}};
    return verbs;
}

// Blank text gives an empty string. The '\r' lets scripts with Windows line ends parse: "  key
// I\r" has its first kept character at 2 and its last at 6, so 5 characters remain, "key I".
std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The number must fill the whole text: "1.5" is read, while "1.5s" fails because parsing stops at
// the 's'. The decimal sign is a point whatever the locale.
bool ReadNumber(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// SDL returns 1 only when the event was queued; 0 means an event filter dropped it and a negative
// value is an error. Either way the script goes on after the warning.
void Push(SDL_Event e) {
    if (SDL_PushEvent(&e) != 1) log::Warning("script: an input event was not queued: {}", SDL_GetError());
}

void PushKey(const std::string& name, bool down, uint32_t windowId) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    // Both the key code and the scancode are filled in, so a reader of either field sees the same
    // key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    Push(e);
}

void PushButton(int x, int y, bool down, uint32_t windowId) {
    // The pointer is moved first, so the press is handled with the pointer already in place. The
    // release happens at the same position and needs no motion.
    if (down) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = windowId;
        motion.motion.x = x;
        motion.motion.y = y;
        Push(motion);
    }
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

// SDL carries typed text in pieces of at most 31 bytes; a piece never splits a UTF-8 character.
void PushText(const std::string& text, uint32_t windowId) {
    // One byte of SDL's array is left for the terminating zero, which the zeroed event supplies.
    // 40 ASCII bytes therefore go out as pieces of 31 and 9.
    constexpr size_t kPiece = sizeof(SDL_TextInputEvent::text) - 1;
    for (size_t at = 0; at < text.size();) {
        // If the byte after the piece is a UTF-8 continuation byte, the cut lies inside a
        // character and the piece shrinks. With 30 ASCII letters before a two-byte character, 31
        // becomes 30 and the character opens the next piece.
        size_t n = std::min(kPiece, text.size() - at);
        while (n > 0 && at + n < text.size() && (uint8_t(text[at + n]) & 0xC0) == 0x80) --n;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId;
        std::memcpy(e.text.text, text.data() + at, n);
        Push(e);
        at += n;
    }
}

}  // namespace

std::optional<WindowScript> WindowScript::Parse(const std::string& text, std::string& error) {
    WindowScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Tested on the whole line before it is split, so a ';' inside a comment starts no step. A
        // '#' later in a line is ordinary text.
        if (Trim(line).starts_with('#')) continue;
        std::istringstream parts(line);
        // The split comes before the verb is known, so a ';' ends a `type` step too and cannot be
        // part of typed text.
        for (std::string part; std::getline(parts, part, ';');) {
            part = Trim(part);
            if (part.empty()) continue;
            Step step;
            step.line = number;
            const size_t space = part.find_first_of(" \t");
            step.verb = part.substr(0, space);
            const std::string rest = space == std::string::npos ? std::string() : Trim(part.substr(space));
            // "type hello  world" keeps one argument with its inner spaces, while "click 10 20"
            // becomes two.
            if (step.verb == "type") {
                if (!rest.empty()) step.args.push_back(rest);
            } else {
                std::istringstream words(rest);
                for (std::string word; words >> word;) step.args.push_back(word);
            }
            // These values serve the checks only; the step keeps its arguments as text and
            // BeforeFrame reads them again.
            double number0 = 0, number1 = 0;
            const auto fail = [&](const std::string& what) {
                error = "script line " + std::to_string(number) + ": " + what;
                return std::nullopt;
            };
            if (step.verb == "wait" && (step.args.size() != 1 || !ReadNumber(step.args[0], number0) || number0 < 0))
                return fail("wait takes a number of seconds");
            if (step.verb == "click" && (step.args.size() != 2 || !ReadNumber(step.args[0], number0) ||
                                         !ReadNumber(step.args[1], number1)))
                return fail("click takes the pixel position X Y");
            // A `key` with the wrong number of arguments passes here and is reported by Validate.
            if (step.verb == "key" && step.args.size() == 1 && SDL_GetKeyFromName(step.args[0].c_str()) == SDLK_UNKNOWN)
                return fail("unknown key '" + step.args[0] + "'");
            script.steps_.push_back(std::move(step));
        }
    }
    return script;
}

// Adding a name again replaces the earlier verb. A built-in name keeps its built-in meaning,
// because Validate and BeforeFrame look at those first.
void WindowScript::AddVerb(const std::string& name, size_t argCount, Verb run) {
    verbs_[name] = Custom{argCount, std::move(run)};
}

// Reports the first bad step only. Call it after the last AddVerb, or the program's verbs count as
// unknown.
std::string WindowScript::Validate() const {
    for (const Step& step : steps_) {
        size_t expected = 0;
        if (auto b = BuiltInVerbs().find(step.verb); b != BuiltInVerbs().end()) {
            expected = b->second;
        } else if (auto c = verbs_.find(step.verb); c != verbs_.end()) {
            expected = c->second.argCount;
        } else {
            return "script line " + std::to_string(step.line) + ": unknown step '" + step.verb + "'";
        }
        if (step.args.size() != expected)
            return "script line " + std::to_string(step.line) + ": " + step.verb + " takes " +
                   std::to_string(expected) + " argument(s)";
    }
    return {};
}

void WindowScript::Fail(const Step& step, const std::string& what) {
    error_ = "script line " + std::to_string(step.line) + " (" + step.verb + "): " + what;
    log::Error("{}", error_);
}

// Call once a frame. For "key I; wait 0.5" at 0.25 seconds a frame, the first frame presses, the
// second only releases, the third brings the wait to 0.25 and the fourth to 0.5, which ends it and
// lets the following step run in that same frame.
void WindowScript::BeforeFrame(double dt, uint32_t windowId) {
    if (release_) {
        release_ = 0;
        if (releasing_.verb == "key") {
            PushKey(releasing_.args[0], false, windowId);
        } else {
            double x = 0, y = 0;
            ReadNumber(releasing_.args[0], x);
            ReadNumber(releasing_.args[1], y);
            PushButton(int(x), int(y), false, windowId);
        }
        return;  // a frame between the release and the next step's input
    }
    while (!failed() && next_ < steps_.size()) {
        const Step& step = steps_[next_];
        if (step.verb == "wait") {
            double seconds = 0;
            ReadNumber(step.args[0], seconds);
            // The frame that reaches the wait already counts, and time beyond the end is dropped:
            // at 0.2 seconds a frame, a wait of 0.5 ends on its third frame and the extra 0.1 is
            // not carried over. A wait of 0 costs no frame.
            waited_ += dt;
            if (waited_ < seconds) return;
            waited_ = 0;
            ++next_;
            continue;
        }
        ++next_;
        if (step.verb == "key") {
            PushKey(step.args[0], true, windowId);
            release_ = 1;
            releasing_ = step;
            return;
        }
        if (step.verb == "click") {
            double x = 0, y = 0;
            ReadNumber(step.args[0], x);
            ReadNumber(step.args[1], y);
            PushButton(int(x), int(y), true, windowId);
            release_ = 1;
            releasing_ = step;
            return;
        }
        if (step.verb == "type") {
            PushText(step.args[0], windowId);
            return;
        }
        if (step.verb == "screenshot") {
            screenshotDue_ = step.args[0];
            return;  // taken once this frame is drawn
        }
        const auto verb = verbs_.find(step.verb);
        if (verb == verbs_.end()) {
            Fail(step, "unknown step");
            return;
        }
        // A verb that succeeds does not return, so several can run in one frame. The local
        // `failed` hides the method of that name inside this statement.
        if (std::string failed = verb->second.run(step.args); !failed.empty()) {
            Fail(step, failed);
            return;
        }
    }
}

void WindowScript::AfterFrame(const Window& window) {
    if (screenshotDue_.empty()) return;
    // Cleared before the write, so the file is tried once and Done can become true whatever the
    // outcome.
    const std::string file = std::exchange(screenshotDue_, {});
    if (window.Screenshot(file)) {
        log::Info("screenshot written to {}", file);
    } else {
        error_ = "the screenshot could not be written to " + file;
        log::Error("{}", error_);
    }
}

}  // namespace dm
