// Windows keep off the HUD's controls: the nearest clear place for a window, and the pass that moves
// the shown windows among the root's children there.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "client/ui/hud.h"
#include "client/ui/window_placement.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_scale.h"

namespace dm {
namespace {

TEST(WindowPlacementTest, NearestClearPlace) {
    const Vector2 screen{800, 450};
    const ui::Rect joystick{20, 300, 140, 140}, button{640, 320, 100, 100}, bar{200, 380, 400, 60};
    struct Case {
        const char* what;
        ui::Rect window;
        std::vector<ui::Rect> controls;
        std::optional<Vector2> expected;
    };
    const Case cases[] = {
        {"already clear stays", {300, 50, 200, 200}, {joystick, button, bar}, Vector2{300, 50}},
        {"over the joystick moves up off it", {100, 250, 200, 100}, {joystick}, Vector2{100, 200}},
        {"low beside the joystick moves right of it", {100, 320, 100, 100}, {joystick}, Vector2{160, 320}},
        {"over the bar moves up off it", {300, 300, 200, 100}, {joystick, button, bar}, Vector2{300, 280}},
        {"off the screen comes back inside", {700, -40, 200, 100}, {}, Vector2{600, 0}},
        {"taller than the room between the controls stands beside them", {100, 100, 200, 400},
         {joystick, bar}, Vector2{600, 50}},
        {"no room anywhere", {0, 0, 700, 400}, {joystick, button}, std::nullopt},
        {"larger than the screen", {0, 0, 900, 100}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Vector2> place = NearestClearPlace(c.window, c.controls, screen);
        ASSERT_EQ(place.has_value(), c.expected.has_value());
        if (!place) continue;
        EXPECT_FLOAT_EQ(place->x, c.expected->x);
        EXPECT_FLOAT_EQ(place->y, c.expected->y);
        const ui::Rect moved{place->x, place->y, c.window.w, c.window.h};
        for (const ui::Rect& control : c.controls) EXPECT_FALSE(Overlaps(moved, control));
    }
}

TEST(WindowPlacementTest, ShownWindowsMoveOffTheControlsAndOthersStay) {
    ui::UiContext ui({800, 450});
    ui::Widget& layer = ui.Root().Add<ui::Widget>("Hud");
    layer.fillParent = true;
    ui::Button& stick = layer.Add<ui::Button>("Stick", "");
    stick.SetAnchor(ui::Anchor::BottomLeft);
    stick.size = {140, 140};
    ui::Panel& over = ui.Root().Add<ui::Panel>("Over", "Over");
    over.SetAnchor(ui::Anchor::BottomLeft);
    over.size = {200, 60};
    ui::Panel& hidden = ui.Root().Add<ui::Panel>("Hidden", "Hidden");
    hidden.SetAnchor(ui::Anchor::BottomLeft);
    hidden.size = {200, 100};
    hidden.visible = false;
    ui::Panel& clear = ui.Root().Add<ui::Panel>("Clear", "Clear");
    clear.SetAnchor(ui::Anchor::TopRight);
    clear.size = {200, 100};
    ui.Layout();
    const ui::Rect clearBefore = clear.ScreenRect();

    PlaceWindows(ui.Root(), layer, {{"joystick", &stick}}, ui.ScreenSize());
    ui.Layout();
    EXPECT_FALSE(Overlaps(over.ScreenRect(), stick.ScreenRect()));
    EXPECT_FLOAT_EQ(over.ScreenRect().y, 450 - 140 - 60) << "the nearest place is just above the joystick";
    EXPECT_EQ(clear.ScreenRect(), clearBefore);
    EXPECT_FLOAT_EQ(hidden.position.x, 0);
    EXPECT_FLOAT_EQ(hidden.position.y, 0);
    // A hidden control is no obstacle: the window stands where it was put.
    stick.visible = false;
    over.position = {};
    ui.Layout();
    PlaceWindows(ui.Root(), layer, {{"joystick", &stick}}, ui.ScreenSize());
    EXPECT_FLOAT_EQ(over.position.y, 0);
}

TEST(WindowPlacementTest, UiScaleFollowsTheWindowWithinItsBounds) {
    struct Case {
        Vector2 window;
        float scale;
    };
    const Case cases[] = {{{1280, 720}, 1.0f},  {{1920, 1080}, 1.5f}, {{2560, 1080}, 1.5f}, {{1024, 768}, 0.8f},
                          {{800, 450}, 0.75f},  {{640, 360}, 0.75f},  {{8000, 8000}, 3.0f}, {{0, 0}, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        EXPECT_FLOAT_EQ(ui::UiScaleFor(c.window), c.scale);
    }
    const Vector2 logical = ui::LogicalScreenFor({800, 450});
    EXPECT_NEAR(logical.x, 1066.67f, 0.01f);
    EXPECT_NEAR(logical.y, 600.0f, 0.01f);
}

// On the smallest supported window, a phone's 800 x 450, the attack button and the joystick are still
// the size of a thumb's press (about 10 mm, 64 pixels at such a phone's density) in window pixels.
TEST(WindowPlacementTest, TouchControlsAreThumbSizedOnAPhone) {
    const Vector2 phone{800, 450};
    ui::UiContext ui(ui::LogicalScreenFor(phone));
    Hud hud(ui);
    const float scale = ui::UiScaleFor(phone);
    for (const ui::Widget* control : {static_cast<const ui::Widget*>(&hud.attack().button()),
                                      static_cast<const ui::Widget*>(&hud.attack().joystick())}) {
        EXPECT_GE(control->size.x * scale, 64) << control->Name();
        EXPECT_GE(control->size.y * scale, 64) << control->Name();
    }
}

}  // namespace
}  // namespace dm

namespace dm {
namespace {

// Windows opened one after the other stand side by side where there is room; one already shown stays
// where the player left it, over another window or not.
TEST(WindowPlacementTest, AJustOpenedWindowKeepsClearOfTheShownOnes) {
    ui::UiContext ui({1000, 450});
    ui::Widget& layer = ui.Root().Add<ui::Widget>("Hud");
    layer.fillParent = true;
    ui::Panel& first = ui.Root().Add<ui::Panel>("First", "First");
    ui::Panel& second = ui.Root().Add<ui::Panel>("Second", "Second");
    for (ui::Panel* p : {&first, &second}) {
        p->SetAnchor(ui::Anchor::Center);
        p->size = {300, 200};
    }
    ui.Layout();
    const auto opened = [&](const ui::Widget& w) { return &w == &second; };
    PlaceWindows(ui.Root(), layer, {}, ui.ScreenSize(), opened);
    ui.Layout();
    EXPECT_EQ(first.ScreenRect(), (ui::Rect{350, 125, 300, 200})) << "the shown one stays";
    EXPECT_FALSE(Overlaps(first.ScreenRect(), second.ScreenRect()));
    EXPECT_FLOAT_EQ(second.ScreenRect().y, 125) << "moved sideways, the nearest way";

    // Neither just opened: overlapping windows stay as they are.
    second.position = {};
    ui.Layout();
    PlaceWindows(ui.Root(), layer, {}, ui.ScreenSize(), [](const ui::Widget&) { return false; });
    ui.Layout();
    EXPECT_EQ(second.ScreenRect(), first.ScreenRect());
    // No room beside the others: the new window stands where it is.
    second.size = {700, 400};
    ui.Layout();
    PlaceWindows(ui.Root(), layer, {}, ui.ScreenSize(), opened);
    ui.Layout();
    EXPECT_EQ(second.ScreenRect(), (ui::Rect{150, 25, 700, 400}));
}

}  // namespace
}  // namespace dm
