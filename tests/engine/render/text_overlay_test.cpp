/*
 * Checks how labels placed in the world are projected to the screen and how floating texts feed
 * such labels. Floating texts put their current state into an overlay through AddTo, while Update
 * removes the ones whose time is over. Labels are then read back either in world space through
 * Labels or as screen positions through Project. The tests pass the time in as plain numbers, so
 * they need no clock and no waiting.
 */
#include "engine/render/text_overlay.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

// Looks level along +z from ten units behind the origin, so the point (0, 2, 0) lands in the
// middle of the viewport, at (400, 300).
Camera Looking() {
    Camera c;
    c.position = {0, 2, -10};
    c.target = {0, 2, 0};
    c.fieldOfView = 60;
    return c;
}

constexpr Vector2 kViewport{800, 600};

TEST(TextOverlayTest, ProjectsLabelsFarthestFirstWithTheirAlphaApplied) {
    TextOverlay overlay;
    overlay.Add({0, 2, 0}, "near", Color::White(), 0.5f);
    overlay.Add({0, 2, 30}, "far", Color::Red());
    const auto labels = overlay.Project(Looking(), kViewport);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "far");
    EXPECT_EQ(labels[1].text, "near");
    EXPECT_NEAR(labels[1].position.x, 400, 1e-3);
    EXPECT_NEAR(labels[1].position.y, 300, 1e-3);
    EXPECT_FLOAT_EQ(labels[1].color.a, 0.5f);
    EXPECT_GT(labels[0].depth, labels[1].depth);
}

TEST(TextOverlayTest, LeavesOutWhatCannotBeSeen) {
    TextOverlay overlay;
    // The camera stands at z = -10 and looks towards +z, so z = -20 is behind it.
    overlay.Add({0, 2, -20}, "behind", Color::White());
    overlay.Add({500, 2, 0}, "far aside", Color::White());
    overlay.Add({0, 2, 5}, "transparent", Color::White(), 0);
    overlay.Add({0, 2, 5}, "", Color::White());
    overlay.Add({0, 2, 5}, "seen", Color::White());
    const auto labels = overlay.Project(Looking(), kViewport);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "seen");
}

TEST(FloatingTextsTest, RiseAndFadeAfterTheirDelayThenGo) {
    FloatingTexts texts;
    FloatingTexts::Options o;
    o.delay = 0.5f;
    o.duration = 1;
    o.riseSpeed = 2;
    texts.Spawn({0, 1, 0}, "-12", Color::Red(), 10.0, o);

    struct Moment {
        double now;
        float alpha, height;
    };
    // The rise starts at the spawn, the fade only after the delay. At 11.0 the text is 1 s old:
    // height 1 + 2 * 1 = 3, and half of the one-second fade after the 0.5 s delay has passed, so
    // alpha is 0.5.
    for (Moment m : {Moment{10.0, 1, 1}, Moment{10.5, 1, 2}, Moment{11.0, 0.5f, 3}, Moment{11.25, 0.25f, 3.5f}}) {
        TextOverlay overlay;
        texts.AddTo(overlay, m.now);
        ASSERT_EQ(overlay.Labels().size(), 1u) << m.now;
        EXPECT_NEAR(overlay.Labels()[0].alpha, m.alpha, 1e-5) << m.now;
        EXPECT_NEAR(overlay.Labels()[0].position.y, m.height, 1e-5) << m.now;
        EXPECT_EQ(overlay.Labels()[0].text, "-12");
    }
    // The life ends at 10.0 + 0.5 + 1 = 11.5, and that moment itself already counts as over.
    texts.Update(11.49);
    EXPECT_EQ(texts.Count(), 1u);
    texts.Update(11.5);
    EXPECT_EQ(texts.Count(), 0u);
}

TEST(FloatingTextsTest, EachTextKeepsItsOwnClock) {
    FloatingTexts texts;
    texts.Spawn({0, 0, 0}, "first", Color::White(), 0.0);
    texts.Spawn({0, 0, 0}, "second", Color::White(), 0.6);
    // With the default options the first text, 1 s old, is gone, while the second is 0.4 s old and
    // has 0.6 of its alpha left.
    texts.Update(1.0);
    TextOverlay overlay;
    texts.AddTo(overlay, 1.0);
    ASSERT_EQ(overlay.Labels().size(), 1u);
    EXPECT_EQ(overlay.Labels()[0].text, "second");
    EXPECT_NEAR(overlay.Labels()[0].alpha, 0.6f, 1e-5);
}

}  // namespace
}  // namespace dm
