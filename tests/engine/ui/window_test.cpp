/*
 * Drives a UiContext of 800 x 600 holding one 200 x 150 panel at (100, 100), and checks how the
 * panel answers drags, clicks and the screen's edges. A test sends pointer input or sets fields
 * directly, then reads the panel's rectangle and flags. Tests that set the position call Update
 * before they read where the panel ended up. The parameterized suites run one body over a table of
 * cases.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.h"

namespace dm::ui {
namespace {

class PanelWindowTest : public ::testing::Test {
protected:
    PanelWindowTest() {
        panel.position = {100, 100};
        panel.size = {200, 150};
        ui.Layout();
    }

    // Follows the window's current place: at the start (100, 100) + (30, 10) = (130, 110). Both
    // ends of a drag are computed before it begins, so the movement is exactly the added delta.
    Vector2 TitlePoint() const { return panel.TitleBarRect().Min() + Vector2(30, 10); }

    UiContext ui{{800, 600}};
    // Refers to a widget in ui's tree, so ui must be declared first.
    Panel& panel = ui.Root().Add<Panel>("Window", "Window");
};

TEST_F(PanelWindowTest, DraggingTheTitleBarMovesTheWindowByThePointersMovement) {
    ui.DragPointer(TitlePoint(), TitlePoint() + Vector2(120, 60));
    EXPECT_EQ(panel.ScreenRect().Min(), Vector2(220, 160));
}

TEST_F(PanelWindowTest, DraggingTheBodyOrAFixedWindowMovesNothing) {
    ui.DragPointer(panel.ScreenRect().Center(), panel.ScreenRect().Center() + Vector2(50, 50));
    EXPECT_EQ(panel.ScreenRect().Min(), Vector2(100, 100));
    panel.draggable = false;
    ui.DragPointer(TitlePoint(), TitlePoint() + Vector2(50, 50));
    EXPECT_EQ(panel.ScreenRect().Min(), Vector2(100, 100));
}

struct ScreenCase {
    const char* name;
    Vector2 delta;     // a drag of the title bar from (130, 110)
    Vector2 expected;  // the window's top left corner afterwards (a 200 x 150 window, an 800 x 600 screen)
};

class KeepInScreenTest : public PanelWindowTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(KeepInScreenTest, TheWindowStopsAtTheScreenEdges) {
    ui.DragPointer(TitlePoint(), TitlePoint() + GetParam().delta);
    EXPECT_EQ(panel.ScreenRect().Min(), GetParam().expected);
}

// The far limit is screen minus window: 800 - 200 = 600 and 600 - 150 = 450. The axes are clamped
// separately, so the left case keeps y at 100.
INSTANTIATE_TEST_SUITE_P(Edges, KeepInScreenTest,
                         ::testing::Values(ScreenCase{"inside", {50, 50}, {150, 150}},
                                           ScreenCase{"left", {-300, 0}, {0, 100}},
                                           ScreenCase{"top", {0, -300}, {100, 0}},
                                           ScreenCase{"right", {900, 0}, {600, 100}},
                                           ScreenCase{"bottom_right", {900, 900}, {600, 450}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelWindowTest, KeepInScreenRunsEveryUpdateAndAfterAResize) {
    panel.position = {-50, 700};
    ui.Update(0.016);
    EXPECT_EQ(panel.ScreenRect().Min(), Vector2(0, 450));
    // The position is not set again; the smaller screen alone moves the lower limit to 300 - 150 =
    // 150.
    ui.SetScreenSize({400, 300});
    ui.Update(0.016);
    EXPECT_EQ(panel.ScreenRect().Min(), Vector2(0, 150));
}

TEST_F(PanelWindowTest, AWindowLargerThanTheScreenKeepsItsTopLeftCornerOnScreen) {
    panel.size = {1000, 700};
    panel.position = {-30, -40};
    ui.Update(0.016);
    EXPECT_EQ(panel.ScreenRect().Min(), Vector2(0, 0));
    // Screen minus window is negative here: 800 - 1000 = -200 and 600 - 700 = -100. From this
    // start the window ends at those values, with its far edges on the screen's.
    panel.position = {30, 40};
    ui.Update(0.016);
    EXPECT_EQ(panel.ScreenRect().Min(), Vector2(-200, -100));
}

TEST_F(PanelWindowTest, WidgetsWithoutKeepInScreenMayLeaveIt) {
    panel.keepInScreen = false;
    panel.position = {-50, 700};
    ui.Update(0.016);
    EXPECT_EQ(panel.ScreenRect().Min(), Vector2(-50, 700));
}

struct CloseCase {
    CloseAction action;
    bool visibleAfter;
    bool existsAfter;
};

class CloseBoxTest : public PanelWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseBoxTest, TheCloseBoxNotifiesThenActs) {
    panel.closeAction = GetParam().action;
    int notified = 0;
    panel.onClose = [&] { ++notified; };
    ui.ClickAt(panel.CloseBoxRect().Center());
    ui.Update(0.016);
    EXPECT_EQ(notified, 1);
    // Looked up by name because panel may dangle once the Destroy case has removed the widget;
    // visibleAfter is not compared then.
    Widget* found = ui.FindByName("Window");
    EXPECT_EQ(found != nullptr, GetParam().existsAfter);
    if (found) {
        EXPECT_EQ(found->visible, GetParam().visibleAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, CloseBoxTest,
                         ::testing::Values(CloseCase{CloseAction::DoNothing, true, true},
                                           CloseCase{CloseAction::Hide, false, true},
                                           CloseCase{CloseAction::Destroy, false, false}));

TEST_F(PanelWindowTest, ANonClosableWindowHasNoCloseBox) {
    panel.closable = false;
    EXPECT_EQ(panel.CloseBoxRect(), Rect());
    // The close box rectangle is empty now, so the click is aimed at the title bar's far corner
    // instead.
    ui.ClickAt(panel.TitleBarRect().Max() - Vector2(5, 5));
    EXPECT_TRUE(panel.visible);
}

TEST_F(PanelWindowTest, ReleasingOutsideTheCloseBoxDoesNotClose) {
    // Press and release must both hit the close box; a press on it alone may not hide the window.
    ui.PointerMove(panel.CloseBoxRect().Center());
    ui.PointerDown();
    ui.PointerMove(panel.ScreenRect().Center());
    ui.PointerUp();
    EXPECT_TRUE(panel.visible);
}

}  // namespace
}  // namespace dm::ui
