// The grid must never change an answer: queries on a crowded, changing world agree with testing every
// collider, and colliders moving across cells are found where they are and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_overlap.h"
#include "engine/physics/shape_raycast.h"
#include "physics_test_util.h"

namespace dm::physics {
namespace {

using testing::Yaw;
using Ids = std::vector<ColliderId>;

// A world and, beside it, the test's own list of what it holds, answered by testing every collider.
class ModelledWorld {
public:
    explicit ModelledWorld(float cellSize) : world(PhysicsSettings{cellSize}) {}

    ColliderId Add(const ColliderDesc& desc) {
        ColliderId id = world.Add(desc);
        // A refused collider has no usable id, so the model leaves it out too.
        if (id != kNoCollider) colliders[id] = desc;
        return id;
    }
    // The owner's pose stays in the model, so a collider added later for that owner is placed by
    // it.
    void Remove(ColliderId id) {
        world.Remove(id);
        colliders.erase(id);
    }
    void SetEnabled(ColliderId id, bool on) {
        world.SetEnabled(id, on);
        if (auto it = colliders.find(id); it != colliders.end()) it->second.enabled = on;
    }
    // Keeps the rotation as the world does, made unit, so that both compute with the same numbers.
    void SetPose(ObjectId owner, Pose pose) {
        // The world gets the rotation as given and normalizes it itself; only the model's copy is
        // normalized here.
        world.SetPose(owner, pose.position, pose.rotation);
        NormalizeRotation(pose.rotation);
        poses[owner] = pose;
    }

    Ids Overlapping(const WorldShape& query, LayerMask layers) const {
        Ids found;
        for (const auto& [id, desc] : colliders)
            if (Seen(desc, layers) && ShapesOverlap(Placed(desc), query)) found.push_back(id);
        // The map has no fixed order and the caller compares whole vectors, so ids are put in
        // ascending order, which the world's result must share.
        std::sort(found.begin(), found.end());
        return found;
    }
    // The nearest hit, lower id first on equal distances, as the world promises.
    std::optional<std::pair<ColliderId, float>> FirstHit(Vector3 o, Vector3 direction, float maxDistance,
                                                         LayerMask layers) const {
        Vector3 d = direction / direction.Magnitude();  // as the world makes it unit
        std::optional<std::pair<ColliderId, float>> best;
        for (const auto& [id, desc] : colliders) {
            if (!Seen(desc, layers)) continue;
            auto hit = RaycastShape(Placed(desc), o, d, maxDistance);
            if (!hit) continue;
            // The tie rule makes the answer independent of map order: with ids 7 and 3 both at
            // 2.5, 3 wins whichever is visited first.
            if (!best || hit->distance < best->second || (hit->distance == best->second && id < best->first))
                best = {{id, hit->distance}};
        }
        return best;
    }

    PhysicsWorld world;
    std::unordered_map<ColliderId, ColliderDesc> colliders;
    std::unordered_map<ObjectId, Pose> poses;

private:
    // Says whether a query may report the collider at all. Triggers never count here, and a mask
    // of 0 sees nothing.
    static bool Seen(const ColliderDesc& d, LayerMask layers) {
        return d.enabled && !d.isTrigger && (layers & LayerBit(d.layer));
    }
    WorldShape Placed(const ColliderDesc& d) const {
        auto it = poses.find(d.owner);
        // A collider without an owner, or whose owner was never posed, is placed by the default
        // pose.
        return PlaceShape(d, d.owner == kNoObject || it == poses.end() ? Pose{} : it->second);
    }
};

// All random choices come from one generator, so adding or moving a draw changes every shape, pose
// and query after it.
class RandomWorld : public ::testing::Test {
protected:
    static constexpr float kExtent = 60;

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Layer() { return int(rng() % 4); }
    // About one mask in three takes all layers; the rest are random subsets of layers 0 to 3, the
    // ones Layer() hands out, including the empty mask.
    LayerMask Mask() { return rng() % 3 == 0 ? kAllLayers : LayerMask(rng() % 16); }
    Vector3 Spot(float height = 3) {
        return {Uniform(-kExtent, kExtent), Uniform(-height, height), Uniform(-kExtent, kExtent)};
    }
    Pose RandomPose() { return {Spot(1), Yaw(Uniform(-180, 180))}; }

    ColliderDesc RandomDesc(ObjectId owner) {
        float a = Uniform(0.2f, 3), b = Uniform(0.2f, 3), c = Uniform(0.2f, 3);
        switch (rng() % 4) {
            case 0:
                return ColliderDesc::Box(owner, {0, a, 0}, {a, b, c}).OnLayer(Layer());
            case 1:
                // The height can be less than twice the radius: a = 3 and b = 0.2 give radius 1.5
                // and height 0.4.
                return ColliderDesc::Capsule(owner, {0, 1, 0}, a / 2, 2 * b).OnLayer(Layer());
            case 2:
                // The centre is off the owner's origin, so turning the owner also moves the
                // sphere.
                return ColliderDesc::Sphere(owner, {b, 0, 0}, a).OnLayer(Layer());
            default:
                return ColliderDesc::Box(owner, {}, {a, b, c}).AsTrigger().OnLayer(Layer());
        }
    }
    // A second call gives owners from 1 up new poses, which also move the colliders they still
    // have, and adds another copy of both wide boxes.
    void Populate(int owners) {
        for (ObjectId owner = 1; owner <= ObjectId(owners); ++owner) {
            // The pose comes before the collider, so Add has to place it by a pose the world
            // already holds.
            model.SetPose(owner, RandomPose());
            model.Add(RandomDesc(owner));
            // Some owners get two colliders, so one SetPose has to move both.
            if (rng() % 5 == 0) model.Add(RandomDesc(owner));
        }
        // Volumes wider than a cell, and one wider than the grid lists cell by cell.
        model.Add(ColliderDesc::Box(kNoObject, {10, 0, -20}, {40, 2, 3}).OnLayer(1));
        model.Add(ColliderDesc::Box(kNoObject, {0, -4, 0}, {kExtent * 2, 0.5f, kExtent * 2}).OnLayer(2));
    }

    void CheckQueries(const std::string& stage) {
        for (int i = 0; i < 150; ++i) {
            LayerMask mask = Mask();
            Vector3 c = Spot();
            // The radius runs from a point to 12, a sphere six cells wide at cell size 4.
            float r = Uniform(0, 12);
            EXPECT_EQ(model.world.OverlapSphere(c, r, mask), model.Overlapping(SphereShape(c, r), mask))
                << stage << " sphere " << i;
            Vector3 half{Uniform(0, 10), Uniform(0, 3), Uniform(0, 10)};
            // The two draws are function arguments and may run in either order, so compilers can
            // differ in the rotation; both sides still get the same q.
            Quaternion q = Quaternion::Euler(Uniform(-30, 30), Uniform(-180, 180), 0);
            EXPECT_EQ(model.world.OverlapBox(c, half, q, mask), model.Overlapping(BoxShape(c, half, q), mask))
                << stage << " box " << i;

            // Rays from anywhere, some from far outside, some looking steeply down like a camera.
            Vector3 o = Spot(20) * (i % 5 == 0 ? 3.0f : 1.0f);
            Vector3 d = Vector3{Uniform(-1, 1), Uniform(-1, i % 2 ? 0.2f : -0.5f), Uniform(-1, 1)}.Normalized();
            // FirstHit divides by the length, so a zero direction has no answer to compare.
            if (d.SqrMagnitude() == 0) continue;
            float reach = i % 3 == 0 ? std::numeric_limits<float>::infinity() : Uniform(1, 150);
            auto hit = model.world.Raycast(o, d, reach, mask);
            auto expected = model.FirstHit(o, d, reach, mask);
            // This must stop before expected is read below. It leaves only this function, so the
            // calling test goes on to its next stage.
            ASSERT_EQ(hit.has_value(), expected.has_value()) << stage << " ray " << i;
            if (hit) {
                EXPECT_EQ(hit->collider, expected->first) << stage << " ray " << i;
                // Distances are compared exactly, so the model must do the same arithmetic as the
                // world, down to how the direction is made unit.
                EXPECT_EQ(hit->distance, expected->second) << stage << " ray " << i;
            }
        }
    }

    // The fixed seed makes a failing stage and index repeatable.
    std::mt19937 rng{2024};
    ModelledWorld model{4.0f};
};

TEST_F(RandomWorld, QueriesMatchTestingEveryColliderAsTheWorldChanges) {
    log::LogCapture capture;
    Populate(800);
    CheckQueries("fresh");

    // Moves owners 1, 4, 7 and so on to 799, leaving the others in place to show that they are
    // still found.
    for (ObjectId owner = 1; owner <= 800; owner += 3) model.SetPose(owner, RandomPose());
    CheckQueries("after moves");

    std::vector<ColliderId> ids;
    // The ids are copied because Remove erases from the map, and sorted so that the choice below
    // does not depend on map order.
    for (const auto& entry : model.colliders) ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    for (size_t i = 0; i < ids.size(); i += 4) model.Remove(ids[i]);
    // Some of these were just removed, the first at index 28, so SetEnabled also meets ids that
    // are gone and must not log an error for them.
    for (size_t i = 1; i < ids.size(); i += 9) model.SetEnabled(ids[i], false);
    Populate(100);  // reuses the freed slots
    CheckQueries("after removals");

    // Disabled colliders still count, as the model keeps them with their flag off.
    EXPECT_EQ(model.world.ColliderCount(), model.colliders.size());
    EXPECT_EQ(capture.Count(spdlog::level::err), 0u);
}

TEST(MovingCollider, IsFoundWhereItIsAndNowhereElse) {
    log::LogCapture capture;
    PhysicsWorld world{PhysicsSettings{10.0f}};
    ColliderId id = world.Add(ColliderDesc::Sphere(1, {0, 1, 0}, 1));
    Vector3 previous;
    for (int step = 0; step <= 40; ++step) {
        // Each step moves about 3.9 units, more than the 1.5 at which the sphere and a query of
        // radius 0.5 touch, so the old place is clear. The path runs from (-60, 40) to (64, -52)
        // in x and z, crossing cell borders and zero on both axes.
        Vector3 at{-60.0f + step * 3.1f, 0, 40.0f - step * 2.3f};
        world.SetPose(1, at);
        EXPECT_EQ(world.OverlapSphere(at + Vector3{0, 1, 0}, 0.5f), Ids{id}) << "step " << step;
        // At step 0 there is no earlier place to check.
        if (step > 0) {
            EXPECT_EQ(world.OverlapSphere(previous + Vector3{0, 1, 0}, 0.5f), Ids{}) << "step " << step;
            // The ray looks down through the old place, so an entry left in a cell would show up
            // in raycasts as well as overlaps.
            EXPECT_FALSE(world.Raycast(previous + Vector3{0, 10, 0}, {0, -1, 0}).has_value()) << "step " << step;
        }
        auto down = world.Raycast(at + Vector3{0, 10, 0}, {0, -1, 0});
        ASSERT_TRUE(down.has_value()) << "step " << step;
        EXPECT_EQ(down->collider, id);
        previous = at;
    }
    EXPECT_EQ(capture.Count(spdlog::level::err), 0u);
}

TEST(WorldInput, UnusableCollidersAreRefusedWithALogLine) {
    struct Case {
        std::string name;
        ColliderDesc desc;
    };
    float nan = std::nanf("");
    std::vector<Case> cases = {
        {"negative radius", ColliderDesc::Sphere(1, {}, -1)},
        {"negative capsule height", ColliderDesc::Capsule(1, {}, 0.5f, -2)},
        {"negative box size", ColliderDesc::Box(1, {}, {1, -1, 1})},
        {"centre not a number", ColliderDesc::Box(1, {nan, 0, 0}, {1, 1, 1})},
        {"centre out of the world", ColliderDesc::Sphere(1, {0, 0, 5e6f}, 1)},
        {"infinite size", ColliderDesc::Box(1, {}, {INFINITY, 1, 1})},
        {"layer past the last", ColliderDesc::Sphere(1, {}, 1).OnLayer(32)},
        {"negative layer", ColliderDesc::Sphere(1, {}, 1).OnLayer(-1)},
    };
    for (const Case& c : cases) {
        // A new capture and world for each case keep the expected counts at exactly one error and
        // no colliders.
        log::LogCapture capture;
        PhysicsWorld world;
        EXPECT_EQ(world.Add(c.desc), kNoCollider) << c.name;
        EXPECT_EQ(capture.Count(spdlog::level::err), 1u) << c.name;
        EXPECT_EQ(world.ColliderCount(), 0u) << c.name;
    }
}

TEST(WorldInput, UnusablePosesAreIgnored) {
    log::LogCapture capture;
    PhysicsWorld world;
    ColliderId id = world.Add(ColliderDesc::Sphere(1, {}, 1));
    world.SetPose(1, {5, 0, 0});
    world.SetPose(1, {std::nanf(""), 0, 0});
    world.SetPose(1, {2e6f, 0, 0});
    // The position is usable but the rotation has no length, so the whole pose must be dropped,
    // not just the rotation.
    world.SetPose(1, {9, 0, 0}, {0, 0, 0, 0});
    world.SetPose(kNoObject, {1, 0, 0});
    EXPECT_EQ(capture.Count(spdlog::level::warn), 4u);
    // The centre is still that of the one good pose, so none of the refused calls took effect in
    // part.
    EXPECT_EQ(world.WorldBounds(id)->center, (Vector3{5, 0, 0}));
    // A rotation of any length is made unit: a box turned by a doubled quaternion is turned, not stretched.
    world.Add(ColliderDesc::Box(2, {}, {2, 1, 1}));
    // Made unit, this is a quarter turn about y, which swaps the x and z extents: {2, 1, 1}
    // becomes {1, 1, 2}.
    world.SetPose(2, {}, {0, 2 * 0.70710678f, 0, 2 * 0.70710678f});
    // The sphere of owner 1 is at x = 5, out of reach of this small query, so the first id found
    // is the box.
    EXPECT_TRUE(testing::Near(world.WorldBounds(world.OverlapSphere({}, 0.1f).front())->extents, {1, 1, 2}));
}

TEST(WorldInput, UnusableCellSizeFallsBackAndStillWorks) {
    log::LogCapture capture;
    PhysicsWorld world{PhysicsSettings{0.0f}};
    EXPECT_TRUE(capture.Contains("cell size"));
    // Without an owner the collider's own centre is its place in the world, here far from the
    // origin so that the fallback cell size is used on real coordinates.
    ColliderId id = world.Add(ColliderDesc::Sphere(kNoObject, {100, 0, 100}, 1));
    EXPECT_EQ(world.OverlapSphere({100, 0, 100}, 1), Ids{id});
}

}  // namespace
}  // namespace dm::physics
