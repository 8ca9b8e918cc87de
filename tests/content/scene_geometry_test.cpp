// Outline geometry on the ground plane: containment, area and what makes an outline unusable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scene_definition.h"

namespace dm {
namespace {

using Outline = std::vector<Vector3>;

// An L-shaped outline: the square [0, 10] x [0, 10] without its upper right quarter.
const Outline kEll = {{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {5, 0, 5}, {5, 0, 10}, {0, 0, 10}};

TEST(SceneGeometryTest, ContainmentCountsTheEdgeInAndTheNotchOut) {
    struct Case {
        const char* name;
        Vector3 point;
        bool inside;
    };
    // Points are {x, y, z}, and y plays no part, as the row at height 100 shows. The point {-1, 0,
    // 5} shares its z with two corners, a spot where counting edge crossings easily goes wrong.
    const Case cases[] = {
        {"inside the lower arm", {8, 0, 2}, true},
        {"inside the upper arm", {2, 0, 8}, true},
        {"in the notch", {8, 0, 8}, false},
        {"on an outer edge", {10, 0, 3}, true},
        {"on the notch's edge", {7, 0, 5}, true},
        {"on the reflex corner", {5, 0, 5}, true},
        {"on a convex corner", {0, 0, 0}, true},
        {"just outside an edge", {10.01f, 0, 3}, false},
        {"far away", {-50, 0, 50}, false},
        {"level with a vertex, outside", {-1, 0, 5}, false},
        {"height does not count", {2, 100, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutlineContains(kEll, c.point), c.inside);
        // The same corners in the opposite winding must give the same answer, so containment may
        // not depend on the direction in which an outline is written.
        Outline reversed(kEll.rbegin(), kEll.rend());
        EXPECT_EQ(OutlineContains(reversed, c.point), c.inside);
    }
}

TEST(SceneGeometryTest, AreaIsSignedByWinding) {
    // The square of 100 without its quarter of 25 leaves 75. Summing x1 * z2 - x2 * z1 over the
    // edges gives 0 + 50 + 25 + 25 + 50 + 0 = 150, positive for the order used in kEll.
    EXPECT_DOUBLE_EQ(TwiceOutlineArea(kEll), 2 * 75.0);
    Outline reversed(kEll.rbegin(), kEll.rend());
    EXPECT_DOUBLE_EQ(TwiceOutlineArea(reversed), -2 * 75.0);
}

TEST(SceneGeometryTest, OutlineProblemsSayWhatIsWrong) {
    struct Case {
        const char* name;
        Outline outline;
        std::string problemContains;  // empty: usable
    };
    // The bow tie's two halves cancel to a signed area of 0, so its crossing must be reported
    // ahead of the area, whereas points on one line must still be told "has no area". In the last
    // row the corner [3, 0] merely touches the first edge, which is refused too.
    const Case cases[] = {
        {"an L shape", kEll, ""},
        {"a triangle written closed", {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}, {0, 0, 0}}, ""},
        {"a square with a repeated point", {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, ""},
        {"no points", {}, "fewer than 3 distinct points (0)"},
        {"two points", {{0, 0, 0}, {5, 0, 0}}, "fewer than 3 distinct points (2)"},
        {"three points, two the same", {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}}, "fewer than 3 distinct points (2)"},
        {"points on one line", {{0, 0, 0}, {5, 0, 5}, {10, 0, 10}}, "has no area"},
        {"a bow tie", {{0, 0, 0}, {4, 0, 4}, {4, 0, 0}, {0, 0, 4}}, "is not a simple polygon"},
        {"a loop touching itself", {{0, 0, 0}, {6, 0, 0}, {6, 0, 6}, {3, 0, 0}, {0, 0, 6}}, "is not a simple polygon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem = OutlineProblem(c.outline);
        // Searching for an empty text succeeds in any string, so a usable outline needs its own
        // exact comparison; otherwise an unexpected problem would pass.
        if (c.problemContains.empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problemContains), std::string::npos) << problem;
        }
    }
}

TEST(SceneGeometryTest, ACrossingIsReportedWithTheEdgesThatMeet) {
    // The first and third edges cross at [2, 2]; the message gives both by their end points,
    // written as [x, z].
    std::string problem = OutlineProblem({{0, 0, 0}, {4, 0, 4}, {4, 0, 0}, {0, 0, 4}});
    EXPECT_NE(problem.find("[0, 0] to [4, 4]"), std::string::npos) << problem;
    EXPECT_NE(problem.find("[4, 0] to [0, 4]"), std::string::npos) << problem;
}

}  // namespace
}  // namespace dm
