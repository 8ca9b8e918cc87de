/*
 * Builds shapes in a batch and inspects the vertices that come out: their number, position,
 * normal, colour and winding. The vertices form plain lists in which three in a row make a
 * triangle and two make a line, without indices. Shared helpers walk such a list and check the
 * rules that hold across shapes, while each test adds the measures of its own shape. Shapes
 * accumulate in a batch until Clear, and the colour's alpha decides which triangle list they join.
 */
#include "engine/render/mesh_batch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dm {
namespace {

Vector3 Pos(const Vertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vector3 Normal(const Vertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

// Area of the triangles seen from above.
float GroundArea(const std::vector<Vertex>& tris) {
    float area = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector3 a = Pos(tris[i]), b = Pos(tris[i + 1]), c = Pos(tris[i + 2]);
        // Half the cross product in x and z; y is ignored, so a slope counts by its footprint. The
        // absolute value keeps triangles of opposite winding from cancelling out, and overlapping
        // ones add up.
        area += std::abs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

// Every triangle is wound so that it shows the side its normal points to (the renderer skips the others).
void ExpectFacingTheirNormals(const std::vector<Vertex>& tris) {
    ASSERT_EQ(tris.size() % 3, 0u);
    for (size_t i = 0; i < tris.size(); i += 3) {
        const Vector3 a = Pos(tris[i]), b = Pos(tris[i + 1]), c = Pos(tris[i + 2]);
        // A triangle without area has a zero cross product and fails here too.
        EXPECT_GT(Dot(Cross(b - a, c - a), Normal(tris[i])), 0) << "triangle " << i / 3;
    }
}

// Every triangle lies in the plane of its normal, and the normal has unit length.
void ExpectFlatShaded(const std::vector<Vertex>& tris) {
    ExpectFacingTheirNormals(tris);
    // A fatal assertion inside the helper above returns only from that helper, so the size is
    // checked again before the loop indexes in threes.
    ASSERT_EQ(tris.size() % 3, 0u);
    for (size_t i = 0; i < tris.size(); i += 3) {
        const Vector3 n = Normal(tris[i]);
        EXPECT_NEAR(n.Magnitude(), 1, 1e-4) << i;
        for (int k = 1; k < 3; ++k) {
            EXPECT_EQ(Normal(tris[i + k]), n);
            EXPECT_NEAR(Dot(Pos(tris[i + k]) - Pos(tris[i]), n), 0, 1e-4) << i;
        }
    }
}

TEST(MeshBatchTest, ABoxHasSixFlatFacesFacingOutwards) {
    MeshBatch batch;
    const Vector3 center{5, 1, -2};
    batch.Box(center, {2, 4, 6}, Quaternion::Identity(), Color::Red());
    const auto& tris = batch.Triangles();
    // Six faces of two triangles with three vertices each. Corners are not shared, because each
    // face needs its own normal.
    ASSERT_EQ(tris.size(), 36u);
    ExpectFlatShaded(tris);
    for (const Vertex& v : tris) {
        const Vector3 local = Pos(v) - center;
        // The size given is the full extent, so {2, 4, 6} puts the corners 1, 2 and 3 from the
        // centre.
        EXPECT_NEAR(std::abs(local.x), 1, 1e-5);
        EXPECT_NEAR(std::abs(local.y), 2, 1e-5);
        EXPECT_NEAR(std::abs(local.z), 3, 1e-5);
        EXPECT_GT(Dot(local, Normal(v)), 0);  // the normal points away from the centre
        EXPECT_EQ(v.color, Color::Red().ToAbgr8());
    }
}

TEST(MeshBatchTest, ATurnedBoxSwapsItsGroundExtents) {
    MeshBatch batch;
    // A quarter turn about y lays the extent of 4 along z and the extent of 2 along x, so the half
    // extents become 2 and 1.
    batch.Box({0, 0, 0}, {4, 1, 2}, Quaternion::Euler(0, 90, 0), Color::White());
    for (const Vertex& v : batch.Triangles()) {
        EXPECT_NEAR(std::abs(v.position[0]), 1, 1e-4);
        EXPECT_NEAR(std::abs(v.position[2]), 2, 1e-4);
    }
}

TEST(MeshBatchTest, PrismsStandOnTheirBaseWithinTheirRadius) {
    MeshBatch batch;
    batch.Cylinder({1, 2, 3}, 0.5f, 2, Color::Blue(), 8);
    // Twelve vertices per side are four triangles, 96 vertices for 8 sides.
    EXPECT_EQ(batch.Triangles().size(), size_t(8 * 12));
    // The capsule joins the cylinder in the same batch, so the checks below cover both. The
    // position is the middle of the base, and the height of 2 is the total, rounded ends included:
    // y runs from 2 to 4.
    batch.Capsule({1, 2, 3}, 0.5f, 2, Color::Blue(), 8);
    ExpectFlatShaded(batch.Triangles());
    for (const Vertex& v : batch.Triangles()) {
        EXPECT_GE(v.position[1], 2 - 1e-5f);
        EXPECT_LE(v.position[1], 4 + 1e-5f);
        EXPECT_LE(std::hypot(v.position[0] - 1, v.position[2] - 3), 0.5f + 1e-5f);
    }
}

struct GroundCase {
    const char* name;
    std::vector<Vector3> polygon;
    float area;
};

class GroundTest : public ::testing::TestWithParam<GroundCase> {};

TEST_P(GroundTest, TrianglesCoverExactlyThePolygon) {
    MeshBatch batch;
    ASSERT_TRUE(batch.Ground(GetParam().polygon, Color::Green()));
    // Splitting a polygon of n corners gives n - 2 triangles, so the u_shape makes 6. With the
    // area below, this shows an exact cover: an overlap or a piece outside the outline would make
    // the sum too large.
    EXPECT_EQ(batch.Triangles().size(), (GetParam().polygon.size() - 2) * 3);
    EXPECT_NEAR(GroundArea(batch.Triangles()), GetParam().area, 1e-3);
    // The normal is straight up even for the sloped triangle, which is why the flat shading helper
    // is not used here.
    for (const Vertex& v : batch.Triangles()) EXPECT_EQ(Normal(v), Vector3::Up());
    ExpectFacingTheirNormals(batch.Triangles());  // seen from above, whichever way the outline turns
}

// The l_shape is 4 * 1 + 1 * 2 = 6 and the u_shape 3 * 3 - 1 * 2 = 7. Both have inward corners,
// where a simple fan from one corner could leave the outline.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GroundTest,
    ::testing::Values(
        GroundCase{"square", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 100},
        GroundCase{"square_other_winding", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, 100},
        GroundCase{"l_shape", {{0, 0, 0}, {4, 0, 0}, {4, 0, 1}, {1, 0, 1}, {1, 0, 3}, {0, 0, 3}}, 6},
        GroundCase{
            "u_shape", {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {2, 0, 3}, {2, 0, 1}, {1, 0, 1}, {1, 0, 3}, {0, 0, 3}}, 7},
        GroundCase{"sloped_triangle", {{0, 0, 0}, {2, 1, 0}, {0, 3, 2}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBatchTest, GroundWithoutAreaIsRefused) {
    MeshBatch batch;
    const std::vector<Vector3> two = {{0, 0, 0}, {1, 0, 0}};
    const std::vector<Vector3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_FALSE(batch.Ground(two, Color::Green()));
    EXPECT_FALSE(batch.Ground(line, Color::Green()));
    // A refusal must leave no partial triangles in the batch.
    EXPECT_TRUE(batch.Triangles().empty());
}

TEST(MeshBatchTest, RingsLieFlatBetweenTheirRadiiAndLinesAreUnlit) {
    MeshBatch batch;
    batch.Ring({2, 0.1f, 2}, 0.75f, 1, Color::Yellow(), 64);
    ExpectFacingTheirNormals(batch.Triangles());
    const float expected = 3.14159265f * (1 - 0.75f * 0.75f);
    // The exact ring has an area of 1.374. With 64 straight segments it comes out about 0.002
    // smaller, within the tolerance; 8 segments would miss by about 0.14.
    EXPECT_NEAR(GroundArea(batch.Triangles()), expected, 0.01f);
    for (const Vertex& v : batch.Triangles()) EXPECT_FLOAT_EQ(v.position[1], 0.1f);
    batch.Line({0, 0, 0}, {0, 5, 0}, Color::White());
    ASSERT_EQ(batch.Lines().size(), 2u);
    // A zero normal is what marks a line as unlit.
    EXPECT_EQ(Normal(batch.Lines()[0]), Vector3());
    batch.Clear();
    EXPECT_TRUE(batch.Triangles().empty());
    EXPECT_TRUE(batch.Lines().empty());
}

TEST(MeshBatchTest, TranslucentColoursGoToTheirOwnList) {
    MeshBatch batch;
    batch.Box({0, 0, 0}, {1, 1, 1}, Quaternion::Identity(), Color::Red());
    batch.Box({3, 0, 0}, {1, 1, 1}, Quaternion::Identity(), Color::Blue().WithAlpha(0.5f));
    batch.Ring({0, 0, 0}, 1, 2, Color::Yellow().WithAlpha(0.99f), 8);
    ASSERT_EQ(batch.Triangles().size(), 36u);
    for (const Vertex& v : batch.Triangles()) EXPECT_EQ(v.color, Color::Red().ToAbgr8());
    // The blue box gives 36 vertices and the ring 8 segments of two triangles, 48 in all. An alpha
    // of 0.99 is enough to count as translucent.
    ASSERT_EQ(batch.TranslucentTriangles().size(), 36u + 8 * 6);
    ExpectFacingTheirNormals(batch.TranslucentTriangles());
    // Alpha is the top byte of the packed colour, and even 0.99 has to stay below 255 there.
    for (const Vertex& v : batch.TranslucentTriangles()) EXPECT_LT(v.color >> 24, 0xFFu);
    batch.Clear();
    EXPECT_TRUE(batch.TranslucentTriangles().empty());
}

}  // namespace
}  // namespace dm
