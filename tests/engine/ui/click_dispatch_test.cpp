/*
 * Drives a UiContext with simulated pointer input and checks which widget reacts and how its state
 * changes. Each test starts from the fixture's laid-out panel and button, adds or alters widgets,
 * then sends a click, drag or wheel turn either by screen point or by widget name. Points come
 * from ScreenRect, so tests that add widgets and then aim by rectangle mostly call Layout first.
 * The outcome is read from counters that the callbacks raise, or from the widgets themselves.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.h"

namespace dm::ui {
namespace {

// A panel at (100, 100) with one button in it; most tests click that button.
class ClickTest : public ::testing::Test {
protected:
    ClickTest() {
        panel.position = {100, 100};
        panel.size = {300, 200};
        button.position = {20, 20};
        button.onClick = [this] { ++clicks; };
        ui.Layout();
    }

    // The context must be declared before the references below, because members initialise in
    // declaration order and both widgets are created inside its tree.
    UiContext ui{{800, 600}};
    Panel& panel = ui.Root().Add<Panel>("Panel", "Panel");
    Button& button = panel.Add<Button>("Button", "Press");
    int clicks = 0;
};

struct ClickRule {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    bool panelVisible, buttonVisible, panelInteractable, buttonInteractable;
    int expectedClicks;
};

class ClickRuleTest : public ClickTest, public ::testing::WithParamInterface<ClickRule> {};

TEST_P(ClickRuleTest, ClicksReachOnlyVisibleInteractableButtons) {
    const ClickRule& rule = GetParam();
    panel.visible = rule.panelVisible;
    button.visible = rule.buttonVisible;
    panel.interactable = rule.panelInteractable;
    button.interactable = rule.buttonInteractable;
    ui.Layout();
    // Clicks by point rather than by name, so hit testing decides whether the button receives it.
    ui.ClickAt(button.ScreenRect().Center());
    EXPECT_EQ(clicks, rule.expectedClicks);
}

// After the all-on row, each row turns off exactly one flag. The two panel rows show that a
// button's own flags are not enough: a hidden or non-interactable parent blocks it too.
INSTANTIATE_TEST_SUITE_P(VisibleAndInteractable, ClickRuleTest,
                         ::testing::Values(ClickRule{"all_on", true, true, true, true, 1},
                                           ClickRule{"button_hidden", true, false, true, true, 0},
                                           ClickRule{"panel_hidden", false, true, true, true, 0},
                                           ClickRule{"button_not_interactable", true, true, true, false, 0},
                                           ClickRule{"panel_not_interactable", true, true, false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickTest, ClickByNameFindsTheButton) {
    EXPECT_TRUE(ui.Click("Panel/Button"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.Click("NoSuchWidget"));
}

TEST_F(ClickTest, AClickOnALabelInsideTheButtonClicksTheButton) {
    auto& icon = button.Add<Image>("Icon");
    icon.size = {10, 10};
    ui.Layout();
    // Makes sure the icon itself is hit. Without this, the click could land directly on the button
    // and the test would not show that it passes from child to parent.
    ASSERT_EQ(ui.HitTest(icon.ScreenRect().Center()), &icon);
    ui.ClickAt(icon.ScreenRect().Center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickTest, APanelInFrontTakesTheClick) {
    auto& cover = ui.Root().Add<Panel>("Cover");
    cover.position = button.ScreenRect().Min();
    cover.size = {200, 100};
    // Click returns true although the cover swallows the press: the result says that the named
    // widget was found, not that its callback ran. The click count is what shows the blocking.
    EXPECT_TRUE(ui.Click("Panel/Button"));
    EXPECT_EQ(clicks, 0);
}

// Press and release must meet on the same widget, so neither the button pressed nor the button
// released on may count a click.
TEST_F(ClickTest, PressingOnOneWidgetAndReleasingOnAnotherIsNoClick) {
    auto& other = panel.Add<Button>("Other");
    other.position = {20, 100};
    int otherClicks = 0;
    other.onClick = [&] { ++otherClicks; };
    ui.Layout();
    ui.PointerMove(button.ScreenRect().Center());
    ui.PointerDown();
    ui.PointerMove(other.ScreenRect().Center());
    ui.PointerUp();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(ClickTest, OnlyTheLeftButtonClicks) {
    ui.ClickAt(button.ScreenRect().Center(), PointerButton::Right);
    ui.ClickAt(button.ScreenRect().Center(), PointerButton::Middle);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ClickTest, ReplacingTheCallbackKeepsOnlyTheNewOne) {
    int replaced = 0;
    // Assigns the callback repeatedly, as code that sets up its widgets each frame would. If
    // assignments piled up, one click would raise the counter to 3 and also run the fixture's
    // callback.
    for (int frame = 0; frame < 3; ++frame) button.onClick = [&] { ++replaced; };
    ui.Click("Button");
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ClickTest, ACallbackMayDestroyItsOwnPanel) {
    panel.closeAction = CloseAction::Destroy;
    // The running callback is stored in a button inside the panel being closed, so removal has to
    // wait until the callback has returned. Update does it, after which the panel and button
    // references dangle; the check therefore looks up the name.
    button.onClick = [this] { panel.Close(); };
    ui.Click("Button");
    ui.Update(0.016);
    EXPECT_EQ(ui.FindByName("Panel"), nullptr);
}

TEST_F(ClickTest, PressingAPanelBringsItInFrontOfTheOthers) {
    auto& other = ui.Root().Add<Panel>("Other");
    other.position = {500, 300};
    ui.Layout();
    // Later siblings lie in front, so the newly added panel starts at the last index, 1. The click
    // must swap the two.
    ASSERT_EQ(&ui.Root().Child(1), &other);
    ui.ClickAt(panel.ScreenRect().Center());
    EXPECT_EQ(&ui.Root().Child(1), &panel);
}

// The container and its text are added last and so lie in front of the panel, yet the button below
// still receives the pointer. Over the label or the bare container, the pointer counts as being
// over the world.
TEST_F(ClickTest, PointerIsOverUiOnlyOverWidgetsThatStopIt) {
    auto& hud = ui.Root().Add<Widget>("Hud");  // a plain container over the whole screen
    hud.fillParent = true;
    auto& label = hud.Add<Text>("Label", "just text");
    label.position = {600, 20};
    ui.PointerMove(button.ScreenRect().Center());
    EXPECT_TRUE(ui.IsPointerOverUi());
    ui.PointerMove(label.ScreenRect().Center());
    EXPECT_FALSE(ui.IsPointerOverUi());
    ui.PointerMove(700, 500);
    EXPECT_FALSE(ui.IsPointerOverUi());
    // Takes a point of its own: the pointer is still at (700, 500), where the previous check was
    // false.
    EXPECT_TRUE(ui.IsOverUi(panel.ScreenRect().Center()));
}

TEST_F(ClickTest, HoverColourShowsWhileThePointerIsOverTheWidgetOrItsChildren) {
    button.color = Color::Blue();
    button.hoverColor = Color::Yellow();
    auto& icon = button.Add<Image>("Icon");
    icon.size = {8, 8};
    ui.Layout();
    EXPECT_EQ(button.CurrentColor(), Color::Blue());
    // The pointer is over the child, yet the button counts as hovered too, because hover extends
    // to the parent.
    ui.PointerMove(icon.ScreenRect().Center());
    EXPECT_TRUE(button.IsHovered());
    EXPECT_EQ(button.CurrentColor(), Color::Yellow());
    ui.PointerMove(5, 5);
    EXPECT_EQ(button.CurrentColor(), Color::Blue());
}

TEST_F(ClickTest, HoverEndsWhenTheWidgetIsHiddenUnderAStillPointer) {
    ui.PointerMove(button.ScreenRect().Center());
    ASSERT_TRUE(button.IsHovered());
    button.visible = false;
    // No pointer event follows the hiding, so Update has to work out the hover again from the
    // resting position. The panel behind the button then becomes the hovered widget.
    ui.Update(0.016);
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(ui.Hovered(), &panel);
}

TEST_F(ClickTest, TogglesFlipAndReportTheirState) {
    auto& toggle = panel.Add<Toggle>("Music", "Music", true);
    toggle.position = {20, 80};
    std::vector<bool> seen;
    toggle.onChange = [&](bool on) { seen.push_back(on); };
    ui.Click("Music");
    ui.Click("Music");
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // The second argument turns the notification off, so the state changes in code without a third
    // entry in the list.
    toggle.SetOn(false, false);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ClickTest, SlidersFollowThePointerWithinTheirRange) {
    auto& slider = panel.Add<Slider>("Volume", 0, 10, 5);
    slider.position = {20, 80};
    slider.size = {100, 20};
    std::vector<float> seen;
    slider.onChange = [&](float v) { seen.push_back(v); };
    ui.Layout();
    const Rect r = slider.ScreenRect();
    // The track is 100 wide for a range of 0 to 10, so starting 20 from the left gives 20 / 100 *
    // 10 = 2. The end point lies 400 past the right edge and is held at 10.
    ui.DragPointer({r.x + 20, r.y + 10}, {r.x + 500, r.y + 10});
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.front(), 2);
    EXPECT_FLOAT_EQ(slider.value, 10);
    slider.wholeNumbers = true;
    // Whole numbers round 3.4 to 3, and the range still applies to values set in code, so -7
    // becomes 0.
    slider.SetValue(3.4f, false);
    EXPECT_FLOAT_EQ(slider.value, 3);
    slider.SetValue(-7, false);
    EXPECT_FLOAT_EQ(slider.value, 0);
}

TEST_F(ClickTest, ScrollViewsScrollWithTheWheelWithinTheirContent) {
    auto& view = panel.Add<ScrollView>("List");
    view.size = {200, 100};
    view.layout = Layout::Vertical;
    // Ten rows of 30 make 300 of content in a view 100 high, which leaves 200 to scroll.
    for (int i = 0; i < 10; ++i) view.Add<Button>("Row" + std::to_string(i)).size = {200, 30};
    ui.Layout();
    EXPECT_FLOAT_EQ(view.MaxScroll(), 200);
    ui.PointerMove(view.ScreenRect().Center());
    // One wheel step scrolls 40, so two steps give 80. A negative turn moves towards the end and a
    // positive one back: from the limit of 200, three steps lead to 200 - 120 = 80.
    ui.Wheel(-2);  // towards the end
    EXPECT_FLOAT_EQ(view.scroll, 80);
    ui.Wheel(-100);
    EXPECT_FLOAT_EQ(view.scroll, 200);
    ui.Wheel(3);
    // Lays the rows out for the new scroll before their rectangles are read. At 80, row 0 spans
    // -80 to -50 from the view's top, row 3 spans 10 to 40, and row 9 starts at 190, beyond the
    // view's height of 100.
    ui.Layout();
    EXPECT_FLOAT_EQ(view.scroll, 80);
    // Rows scrolled out of the view cannot be clicked through it.
    const Rect row0 = view.Child(0).ScreenRect();
    EXPECT_LT(row0.y + row0.h, view.ScreenRect().y);
    EXPECT_NE(ui.HitTest(view.Child(3).ScreenRect().Center()), nullptr);
    EXPECT_EQ(ui.HitTest(view.Child(9).ScreenRect().Center()), nullptr);
}

TEST_F(ClickTest, TheJoystickPointsAtThePointerAndReturnsToZero) {
    auto& stick = ui.Root().Add<Joystick>("Stick");
    stick.position = {600, 400};
    stick.size = {100, 100};
    ui.Layout();
    const Vector2 c = stick.ScreenRect().Center();
    ui.PointerMove(c);
    ui.PointerDown();
    // The stick is 100 wide, so full deflection is 50 from the centre and 25 gives 0.5.
    ui.PointerMove(c + Vector2(25, 0));
    EXPECT_FLOAT_EQ(stick.Value().x, 0.5f);
    // Screen y grows downwards while the stick's y grows upwards, hence -200 becomes +1. The
    // pointer has left the stick, but the press keeps it in control until release.
    ui.PointerMove(c + Vector2(0, -200));  // far above the stick: full deflection upwards
    EXPECT_FLOAT_EQ(stick.Value().x, 0);
    EXPECT_FLOAT_EQ(stick.Value().y, 1);
    // The length is limited, not each axis by itself; otherwise this diagonal would have a
    // magnitude of about 1.41.
    ui.PointerMove(c + Vector2(200, 200));
    EXPECT_NEAR(stick.Value().Magnitude(), 1, 1e-5);
    ui.PointerUp();
    EXPECT_EQ(stick.Value(), Vector2());
}

}  // namespace
}  // namespace dm::ui
