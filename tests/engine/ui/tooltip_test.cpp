/*
 * Checks when a tooltip appears, what it shows and when it goes away. Moving the pointer onto the
 * slot starts a clock, Update advances it, and after half a second Tooltip returns a visible view.
 * No real time passes, because each test hands the frame times to Update itself.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.h"

namespace dm::ui {
namespace {

class TooltipTest : public ::testing::Test {
protected:
    TooltipTest() {
        slot.position = {100, 100};
        slot.tooltip = "Sword";
        slot.Add<Image>("Icon").size = {16, 16};
        ui.Layout();
    }

    UiContext ui{{800, 600}};
    Slot& slot = ui.Root().Add<Slot>("Slot");
};

struct RestCase {
    std::vector<double> frames;  // frame times after the pointer came to rest
    bool shown;
};

class TooltipDelayTest : public TooltipTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(TooltipDelayTest, ShowsOnceThePointerRestedHalfASecond) {
    ui.PointerMove(slot.ScreenRect().Center());
    for (double dt : GetParam().frames) ui.Update(dt);
    EXPECT_EQ(ui.Tooltip().visible, GetParam().shown);
}

// The delay is inclusive: exactly 0.5 shows the tooltip. Thirty frames of 1/60 add up to half a
// second only within rounding, which must not cost an extra frame, while 29 frames reach about
// 0.483 and stay short.
INSTANTIATE_TEST_SUITE_P(Delays, TooltipDelayTest,
                         ::testing::Values(RestCase{{0.49}, false}, RestCase{{0.5}, true}, RestCase{{0.49, 0.01}, true},
                                           RestCase{{0.25, 0.24}, false},
                                           RestCase{std::vector<double>(30, 1.0 / 60), true},
                                           RestCase{std::vector<double>(29, 1.0 / 60), false}));

TEST_F(TooltipTest, ShowsTheOwnersCurrentTextNextToIt) {
    ui.PointerMove(slot.ScreenRect().Center());
    ui.Update(0.6);
    TooltipView view = ui.Tooltip();
    ASSERT_TRUE(view.visible);
    EXPECT_EQ(view.text, "Sword");
    EXPECT_EQ(view.ownerRect, slot.ScreenRect());
    slot.tooltip = "Sword (cooldown 3s)";
    // The text is read from the owner on each call, so a change shows without another Update or a
    // new wait.
    EXPECT_EQ(ui.Tooltip().text, "Sword (cooldown 3s)");
}

TEST_F(TooltipTest, NeverShowsWhenThePointerLeavesBeforeTheDelay) {
    ui.PointerMove(slot.ScreenRect().Center());
    ui.Update(0.4);
    ui.PointerMove(700, 500);
    ui.Update(0.4);
    EXPECT_FALSE(ui.Tooltip().visible);
    ui.PointerMove(slot.ScreenRect().Center());  // coming back starts the clock again
    // The slot has now been hovered for 0.8 in total but only 0.4 since the return. Another 0.1
    // completes the half second.
    ui.Update(0.4);
    EXPECT_FALSE(ui.Tooltip().visible);
    ui.Update(0.1);
    EXPECT_TRUE(ui.Tooltip().visible);
}

TEST_F(TooltipTest, MovingOntoAChildKeepsTheClockRunning) {
    ui.PointerMove(slot.ScreenRect().Min() + Vector2(40, 40));
    ui.Update(0.3);
    // The icon has no tooltip of its own, so the slot stays the owner and 0.3 + 0.2 reaches the
    // delay.
    ui.PointerMove(slot.Find("Icon")->ScreenRect().Center());
    ui.Update(0.2);
    EXPECT_TRUE(ui.Tooltip().visible);
}

TEST_F(TooltipTest, HidesWhenThePointerLeavesOrTheOwnerGoes) {
    ui.PointerMove(slot.ScreenRect().Center());
    ui.Update(0.5);
    ASSERT_TRUE(ui.Tooltip().visible);
    ui.PointerMove(700, 500);
    // Leaving hides the tooltip at once. Hiding the owner, further down, is checked after an
    // Update, since no pointer event announces it.
    EXPECT_FALSE(ui.Tooltip().visible);

    ui.PointerMove(slot.ScreenRect().Center());
    ui.Update(0.5);
    ASSERT_TRUE(ui.Tooltip().visible);
    slot.visible = false;
    ui.Update(0.016);
    EXPECT_FALSE(ui.Tooltip().visible);
}

TEST_F(TooltipTest, AnEmptyTextMeansNoTooltip) {
    slot.tooltip.clear();
    ui.PointerMove(slot.ScreenRect().Center());
    // Twice the delay, so only the missing text can keep the tooltip away.
    ui.Update(1);
    EXPECT_FALSE(ui.Tooltip().visible);
}

TEST_F(TooltipTest, ReportedHoverRunsTheSameClock) {
    ui.ReportPointer(slot.ScreenRect().Center(), false);
    // Names the hovered widget directly instead of finding it by position. As with pointer
    // movement, the icon leads to the slot's tooltip, and a null hover ends it immediately.
    ui.Hover(slot.Find("Icon"));
    ui.Update(0.49);
    EXPECT_FALSE(ui.Tooltip().visible);
    ui.Update(0.01);
    EXPECT_TRUE(ui.Tooltip().visible);
    ui.Hover(nullptr);
    EXPECT_FALSE(ui.Tooltip().visible);
}

}  // namespace
}  // namespace dm::ui
