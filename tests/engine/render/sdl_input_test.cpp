/*
 * Feeds hand-made SDL events through TranslateEvent into an InputState and reads back what the
 * game would see. Each test keeps one state across its events, since later results build on
 * earlier ones: a release ends a press, and a finger's motion is measured from where it went down.
 * The window size passed along turns the fractional touch positions of SDL into pixels.
 */
#include "engine/render/sdl_input.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dm {
namespace {

using ui::KeyCode;
using ui::PointerButton;

SDL_Event Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

TEST(SdlInputTest, KeyCodesMapToTheGamesKeys) {
    // The keypad's Enter shares Return with the main key, and a key the game does not use gives
    // None rather than failing.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},
        {SDLK_F12, KeyCode::F12},       {SDLK_TAB, KeyCode::Tab},
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_UP, KeyCode::UpArrow},    {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (auto [sym, key] : cases) EXPECT_EQ(KeyFromSdl(sym), key) << SDL_GetKeyName(sym);
}

TEST(SdlInputTest, KeysDriveTheAxes) {
    ui::InputState input;
    TranslateEvent(Key(SDL_KEYDOWN, SDLK_d), input, {800, 600});
    TranslateEvent(Key(SDL_KEYDOWN, SDLK_w), input, {800, 600});
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), 1);
    EXPECT_TRUE(input.KeyDown(KeyCode::D));
    TranslateEvent(Key(SDL_KEYUP, SDLK_d), input, {800, 600});
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0);
}

TEST(SdlInputTest, MouseButtonsWheelAndText) {
    ui::InputState input;
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 120;
    move.motion.y = 45;
    TranslateEvent(move, input, {800, 600});
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    down.button.x = 121;
    down.button.y = 46;
    TranslateEvent(down, input, {800, 600});
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    TranslateEvent(wheel, input, {800, 600});
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "é");
    TranslateEvent(text, input, {800, 600});

    EXPECT_TRUE(input.MousePresent());
    // A button event carries its own position, which replaces the (120, 45) from the earlier
    // motion.
    EXPECT_EQ(input.MousePosition(), Vector2(121, 46));
    EXPECT_TRUE(input.MouseButtonDown(PointerButton::Right));
    EXPECT_FALSE(input.MouseButton(PointerButton::Left));
    EXPECT_FLOAT_EQ(input.Wheel(), 1);  // flipped wheels count the other way
    EXPECT_EQ(input.TypedText(), "é");
}

TEST(SdlInputTest, TouchesAreScaledToTheWindowAndDoNotCountAsAMouse) {
    ui::InputState input;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // The id ties the later motion and release to this touch; a different one would be another
    // finger.
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    TranslateEvent(finger, input, {800, 600});
    SDL_Event emulated{};
    emulated.type = SDL_MOUSEBUTTONDOWN;
    // SDL can send a mouse event of its own for a touch, marked with this id. It must not make the
    // game believe a mouse is connected.
    emulated.button.which = SDL_TOUCH_MOUSEID;
    emulated.button.button = SDL_BUTTON_LEFT;
    emulated.button.x = 200;
    emulated.button.y = 300;
    TranslateEvent(emulated, input, {800, 600});
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.x = 0.5f;
    TranslateEvent(finger, input, {800, 600});

    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].id, 3);
    EXPECT_EQ(input.Touches()[0].position, Vector2(400, 300));
    // The finger moves from 0.25 * 800 = 200 to 0.5 * 800 = 400, and y stays at 0.5 * 600 = 300.
    EXPECT_EQ(input.Touches()[0].delta, Vector2(200, 0));
    EXPECT_FALSE(input.MousePresent());
    // A finger that is down still reads as the left button, so code that asks only for the button
    // works with touch.
    EXPECT_TRUE(input.MouseButton(PointerButton::Left));

    finger.type = SDL_FINGERUP;
    TranslateEvent(finger, input, {800, 600});
    EXPECT_EQ(input.ActiveTouchCount(), 0);
}

}  // namespace
}  // namespace dm
