// Ray casts: nearest hit with its point and normal, misses, distance limits, rays across many grid cells.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_raycast.h"
#include "physics_test_util.h"

namespace dm::physics {
namespace {

using testing::Near;
using testing::Yaw;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Along +x: a capsule at x = 10, a box at x = 20, a sphere at x = 30, all centred at height 1; a box behind
// the origin at x = -10. Cells of 4 m, so the rays below cross several.
class Raycasts : public ::testing::Test {
public:  // the case table below names the colliders by member
    void SetUp() override {
        world.SetPose(1, {10, 0, 0});
        world.SetPose(2, {20, 0, 0});
        world.SetPose(3, {30, 0, 0});
        world.SetPose(4, {-10, 0, 0});
        capsule = world.Add(ColliderDesc::Capsule(1, {0, 1, 0}, 0.5f, 2).OnLayer(1));
        box = world.Add(ColliderDesc::Box(2, {0, 1, 0}, {1, 1, 1}).OnLayer(2));
        sphere = world.Add(ColliderDesc::Sphere(3, {0, 1, 0}, 1).OnLayer(3));
        behind = world.Add(ColliderDesc::Box(4, {0, 1, 0}, {1, 1, 1}));
    }
    PhysicsWorld world{PhysicsSettings{4.0f}};
    ColliderId capsule{}, box{}, sphere{}, behind{};
};

TEST_F(Raycasts, NearestHitAlongTheRay) {
    struct Case {
        std::string name;
        Vector3 origin, direction;
        float maxDistance;
        LayerMask layers;
        ColliderId Raycasts::*expected;  // null member for a miss
        float distance;
        Vector3 normal;
    };
    std::vector<Case> cases = {
        {"first is the capsule", {0, 1, 0}, {1, 0, 0}, kInf, kAllLayers, &Raycasts::capsule, 9.5f, {-1, 0, 0}},
        {"direction need not be unit", {0, 1, 0}, {5, 0, 0}, kInf, kAllLayers, &Raycasts::capsule, 9.5f, {-1, 0, 0}},
        {"masked capsule shows the box", {0, 1, 0}, {1, 0, 0}, kInf, ~LayerBit(1), &Raycasts::box, 19, {-1, 0, 0}},
        {"only the sphere's layer", {0, 1, 0}, {1, 0, 0}, kInf, LayerBit(3), &Raycasts::sphere, 29, {-1, 0, 0}},
        {"stops short of everything", {0, 1, 0}, {1, 0, 0}, 9.4f, kAllLayers, nullptr, 0, {}},
        {"reaches exactly the surface", {0, 1, 0}, {1, 0, 0}, 9.5f, kAllLayers, &Raycasts::capsule, 9.5f, {-1, 0, 0}},
        {"over the capsule to the box top",
         {0, 2.5f, 0},
         {1, -0.025f, 0},
         kInf,
         kAllLayers,
         &Raycasts::box,
         0,
         {0, 1, 0}},
        {"down onto the capsule top", {10, 10, 0}, {0, -1, 0}, kInf, kAllLayers, &Raycasts::capsule, 8, {0, 1, 0}},
        {"back the other way", {25, 1, 0}, {-1, 0, 0}, kInf, kAllLayers, &Raycasts::box, 4, {1, 0, 0}},
        {"beside everything", {0, 1, 3}, {1, 0, 0}, kInf, kAllLayers, nullptr, 0, {}},
        {"nothing ahead in the other direction", {-20, 1, 0}, {-1, 0, 0}, kInf, kAllLayers, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        auto hit = world.Raycast(c.origin, c.direction, c.maxDistance, c.layers);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.name;
        EXPECT_EQ(hit->collider, this->*c.expected) << c.name;
        EXPECT_EQ(hit->owner, world.Find(hit->collider)->owner) << c.name;
        if (c.distance > 0) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
        }
        EXPECT_TRUE(Near(hit->point, c.origin + c.direction.Normalized() * hit->distance)) << c.name;
        EXPECT_TRUE(Near(hit->normal, c.normal)) << c.name;
    }
}

TEST_F(Raycasts, StartingInsideSeesPastTheCollider) {
    auto hit = world.Raycast({10, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, box);
    // Behind the origin is never hit, even when it is the only thing on the line.
    EXPECT_FALSE(world.Raycast({-5, 1, 0}, {-1, 0, 0}, 3.9f).has_value());
    EXPECT_EQ(world.Raycast({-5, 1, 0}, {-1, 0, 0})->collider, behind);
}

TEST_F(Raycasts, TriggersAreSeenOnlyWhenAsked) {
    ColliderId zone = world.Add(ColliderDesc::Box(kNoObject, {5, 1, 0}, {1, 3, 3}).AsTrigger());
    EXPECT_EQ(world.Raycast({0, 1, 0}, {1, 0, 0})->collider, capsule);
    EXPECT_EQ(world.Raycast({0, 1, 0}, {1, 0, 0}, kInf, kAllLayers, TriggerQuery::Collide)->collider, zone);
}

TEST_F(Raycasts, RaycastAllListsEveryHitNearestFirst) {
    std::vector<RayHit> hits = world.RaycastAll({0, 1, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, capsule);
    EXPECT_EQ(hits[1].collider, box);
    EXPECT_EQ(hits[2].collider, sphere);
    EXPECT_NEAR(hits[2].distance, 29, 1e-4f);
    EXPECT_EQ(world.RaycastAll({0, 1, 0}, {1, 0, 0}, 25).size(), 2u);
    EXPECT_EQ(world.RaycastAll({0, 1, 0}, {1, 0, 0}, 25, LayerBit(3)).size(), 0u);
}

TEST_F(Raycasts, EqualDistancesGoToTheLowerId) {
    // Two boxes with the same face at x = 19: the box added first wins however the cells list them.
    world.SetPose(9, {20, 0, 0});
    ColliderId twin = world.Add(ColliderDesc::Box(9, {0, 1, 0}, {1, 1, 1}));
    EXPECT_EQ(world.Raycast({15, 1, 0}, {1, 0, 0})->collider, box);
    world.Remove(box);
    EXPECT_EQ(world.Raycast({15, 1, 0}, {1, 0, 0})->collider, twin);
}

TEST_F(Raycasts, BadRaysLogAndMiss) {
    log::LogCapture capture;
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 0}).has_value());
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {std::nanf(""), 0, 0}).has_value());
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {1, 0, 0}, -1).has_value());
    EXPECT_FALSE(world.Raycast({INFINITY, 1, 0}, {1, 0, 0}).has_value());
    EXPECT_EQ(capture.Count(spdlog::level::warn), 4u);
}

TEST(RaycastAcrossTheGrid, LongDiagonalRayFindsTheFarCollider) {
    PhysicsWorld world{PhysicsSettings{8.0f}};
    // Nothing near the line until a post 700 m away, with clutter on both sides of the line on the way.
    for (int i = 1; i < 100; ++i) {
        float t = i * 7.0f;
        world.Add(ColliderDesc::Sphere(kNoObject, {t * 0.6f + 3, 1, t * 0.8f - 2}, 0.5f));
        world.Add(ColliderDesc::Sphere(kNoObject, {t * 0.6f - 3, 1, t * 0.8f + 2}, 0.5f));
    }
    ColliderId post = world.Add(ColliderDesc::Capsule(kNoObject, {420, 1, 560}, 0.5f, 4));
    auto hit = world.Raycast({0, 1, 0}, {0.6f, 0, 0.8f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, post);
    EXPECT_NEAR(hit->distance, 699.5f, 1e-2f);
    // From outside everything towards it, and away from it.
    EXPECT_EQ(world.Raycast({-600, 1, -800}, {0.6f, 0, 0.8f})->collider, post);
    EXPECT_FALSE(world.Raycast({-600, 1, -800}, {-0.6f, 0, -0.8f}).has_value());
}

TEST(RaycastAcrossTheGrid, HugeColliderIsHitFromAnywhere) {
    PhysicsWorld world{PhysicsSettings{10.0f}};
    ColliderId ground = world.Add(ColliderDesc::Box(kNoObject, {0, -1, 0}, {1000, 1, 1000}));
    ColliderId rock = world.Add(ColliderDesc::Sphere(kNoObject, {300, 1, 300}, 1));
    auto down = world.Raycast({-700, 50, 650}, {0, -1, 0});
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->collider, ground);
    EXPECT_NEAR(down->distance, 50, 1e-3f);
    EXPECT_EQ(world.Raycast({300, 10, 300}, {0, -1, 0})->collider, rock);
    EXPECT_EQ(world.OverlapSphere({-900, 0, -900}, 1), std::vector<ColliderId>{ground});
    EXPECT_TRUE(world.Remove(ground));
    EXPECT_FALSE(world.Raycast({-700, 50, 650}, {0, -1, 0}).has_value());
}

// Random rays against random shapes, checked by marching along the ray with closest-point tests.
TEST(RaycastShapes, FirstEntryAgreesWithMarching) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-4, 4), size(0.3f, 2), unit(-1, 1);
    std::normal_distribution<float> n;
    int hits = 0, checked = 0;
    for (int i = 0; i < 1500; ++i) {
        Quaternion q{n(rng), n(rng), n(rng), n(rng)};
        NormalizeRotation(q);
        WorldShape shape = i % 3 == 0   ? BoxShape({}, {size(rng), size(rng), size(rng)}, q)
                           : i % 3 == 1 ? CapsuleShape({}, size(rng) / 2, 4 * size(rng))
                                        : SphereShape({}, size(rng));
        Vector3 origin{pos(rng), pos(rng), pos(rng)};
        // Most rays aim near the shape, so that hits are common; the others go anywhere.
        Vector3 aim = i % 4 == 0 ? Vector3{unit(rng), unit(rng), unit(rng)}
                                 : Vector3{unit(rng), unit(rng), unit(rng)} * 1.5f - origin;
        Vector3 dir = aim.Normalized();
        if (dir.SqrMagnitude() == 0) continue;
        auto gapAt = [&](float t) {
            Vector3 p = origin + dir * t;
            return Distance(p, ShapeClosestPoint(shape, p));
        };
        constexpr float kStep = 0.002f, kLength = 12;
        float entered = -1, closest = 1e30f;
        bool startsInside = gapAt(0) == 0;
        for (float t = 0; t <= kLength && !startsInside; t += kStep) {
            float gap = gapAt(t);
            closest = std::min(closest, gap);
            if (gap == 0) {
                entered = t;
                break;
            }
        }
        if (!startsInside && entered < 0 && closest < 0.01f) continue;  // grazing: marching cannot tell
        ++checked;
        auto hit = RaycastShape(shape, origin, dir, kLength);
        if (startsInside || entered < 0) {
            EXPECT_FALSE(hit.has_value()) << "case " << i;
            continue;
        }
        ++hits;
        ASSERT_TRUE(hit.has_value()) << "case " << i;
        EXPECT_NEAR(hit->distance, entered, 2 * kStep) << "case " << i;
        // The normal points out: a little way along it from the hit point lies outside, at about that distance.
        Vector3 out = origin + dir * hit->distance + hit->normal * 0.01f;
        EXPECT_NEAR(Distance(out, ShapeClosestPoint(shape, out)), 0.01f, 2e-3f) << "case " << i;
    }
    EXPECT_GT(checked, 1300);
    EXPECT_GT(hits, 300);
}

}  // namespace
}  // namespace dm::physics
