/*
 * Checks the per-frame record of keys, mouse and touches. Events are fed in through setters, and
 * BeginFrame separates one frame from the next: it clears what lasts a single frame, such as
 * presses, releases, wheel and text, and keeps what is still held. Axes are calculated from the
 * held keys plus the value of an on-screen stick. The last test covers the mapping between key
 * codes and names.
 */
#include <gtest/gtest.h>

#include "engine/ui/input_state.h"

namespace dm::ui {
namespace {

struct AxisCase {
    std::vector<KeyCode> held;
    float virtualHorizontal;
    // Right and up are positive, left and down negative.
    float horizontal, vertical;
};

class AxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisTest, AxesSumKeysAndTheOnScreenStick) {
    InputState input;
    for (KeyCode k : GetParam().held) input.SetKey(k, true);
    input.SetVirtualAxis("Horizontal", GetParam().virtualHorizontal);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), GetParam().horizontal);
    EXPECT_FLOAT_EQ(input.Axis("Vertical"), GetParam().vertical);
}

// Opposite keys cancel out, and two keys for the same direction count once, so UpArrow with W
// gives 1 and not 2. The stick is added without a limit: D with 0.5 gives 1.5.
INSTANTIATE_TEST_SUITE_P(
    KeysAndStick, AxisTest,
    ::testing::Values(AxisCase{{}, 0, 0, 0}, AxisCase{{KeyCode::D}, 0, 1, 0}, AxisCase{{KeyCode::LeftArrow}, 0, -1, 0},
                      AxisCase{{KeyCode::W, KeyCode::S}, 0, 0, 0}, AxisCase{{KeyCode::UpArrow, KeyCode::W}, 0, 0, 1},
                      AxisCase{{KeyCode::S, KeyCode::A}, 0, -1, -1}, AxisCase{{KeyCode::A, KeyCode::D}, 0, 0, 0},
                      AxisCase{{}, 0.5f, 0.5f, 0}, AxisCase{{KeyCode::D}, 0.5f, 1.5f, 0}));

TEST(InputStateTest, DownAndUpLastOneFrameHeldLastsUntilReleased) {
    InputState input;
    input.SetKey(KeyCode::I, true);
    EXPECT_TRUE(input.KeyDown(KeyCode::I));
    EXPECT_TRUE(input.Key(KeyCode::I));
    input.BeginFrame();
    // The system repeats the press while a key is held. Since the key is already down, this must
    // not count as a new press.
    input.SetKey(KeyCode::I, true);  // key repeat
    EXPECT_FALSE(input.KeyDown(KeyCode::I));
    EXPECT_TRUE(input.Key(KeyCode::I));
    input.SetKey(KeyCode::I, false);
    EXPECT_TRUE(input.KeyUp(KeyCode::I));
    EXPECT_FALSE(input.Key(KeyCode::I));
    input.BeginFrame();
    EXPECT_FALSE(input.KeyUp(KeyCode::I));
    EXPECT_FALSE(input.AnyKeyDown());
}

TEST(InputStateTest, MouseButtonsWheelAndTextAreFrameScoped) {
    InputState input;
    // The mouse counts as present only after it has reported something.
    EXPECT_FALSE(input.MousePresent());
    input.SetMousePosition({10, 20});
    input.SetMouseButton(PointerButton::Left, true);
    input.AddWheel(1);
    // Wheel turns within one frame add up, so the axis reads 2.
    input.AddWheel(1);
    input.AddText("ab");
    EXPECT_TRUE(input.MousePresent());
    EXPECT_TRUE(input.MouseButtonDown(PointerButton::Left));
    EXPECT_FLOAT_EQ(input.Axis("Mouse ScrollWheel"), 2);
    EXPECT_EQ(input.TypedText(), "ab");
    input.BeginFrame();
    EXPECT_TRUE(input.MouseButton(PointerButton::Left));
    EXPECT_FALSE(input.MouseButtonDown(PointerButton::Left));
    EXPECT_FLOAT_EQ(input.Wheel(), 0);
    EXPECT_EQ(input.TypedText(), "");
    EXPECT_EQ(input.MousePosition(), Vector2(10, 20));
}

TEST(InputStateTest, TouchesMoveEndAndDisappearTheFrameAfter) {
    InputState input;
    input.TouchDown(7, {100, 100});
    input.TouchDown(9, {300, 100});
    EXPECT_EQ(input.ActiveTouchCount(), 2);
    input.BeginFrame();
    input.TouchMove(7, {110, 95});
    // An ended touch stays in the list for this frame so that its end can be seen, but it no
    // longer counts as active. The next BeginFrame removes it.
    input.TouchUp(9, {300, 100});
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    // The movement since the previous position: 110 - 100 and 95 - 100.
    EXPECT_EQ(input.Touches()[0].delta, Vector2(10, -5));
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Ended);
    EXPECT_EQ(input.ActiveTouchCount(), 1);
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].id, 7);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.Touches()[0].delta, Vector2());
}

TEST(KeyNameTest, NamesRoundTripAndDigitsCarryTheAlphaPrefix) {
    // Walks through all codes below Count, so a key added to the enum without a name that reads
    // back fails here. This relies on the values being contiguous from zero.
    for (int k = 0; k < int(KeyCode::Count); ++k) {
        auto key = KeyCode(k);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyName(KeyCode::Alpha1), "Alpha1");
    EXPECT_EQ(KeyName(KeyCode::Tab), "Tab");
    // The prefix without a digit is no key, and names are case-sensitive.
    EXPECT_EQ(KeyFromName("Alpha"), std::nullopt);
    EXPECT_EQ(KeyFromName("tab"), std::nullopt);
}

}  // namespace
}  // namespace dm::ui
