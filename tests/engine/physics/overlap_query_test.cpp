// OverlapSphere and OverlapBox on a small world: hits and misses, layer masks, triggers, disabled colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "physics_test_util.h"

namespace dm::physics {
namespace {

using testing::Yaw;
using Ids = std::vector<ColliderId>;

// Layer numbers, not masks: OnLayer takes them as they are, while queries need them passed through
// LayerBit.
constexpr int kPlayerLayer = 8;
constexpr int kMonsterLayer = 9;

// A player capsule at (0, 0, 0), a monster box at (4, 0, 0), a trigger volume around both, and a disabled
// crate at (0, 0, 4).
class OverlapQueries : public ::testing::Test {
protected:
    // Runs on a new fixture object for each test, so colliders removed or switched off in one are
    // back in the next.
    void SetUp() override {
        world.SetPose(1, {0, 0, 0});
        world.SetPose(2, {4, 0, 0});
        world.SetPose(3, {0, 0, 0});
        world.SetPose(4, {0, 0, 4});
        // Add order matters: the tests compare whole lists and expect player, monster, zone in
        // that order.
        player = world.Add(ColliderDesc::Capsule(1, {0, 1, 0}, 0.5f, 2).OnLayer(kPlayerLayer));
        monster = world.Add(ColliderDesc::Box(2, {0, 1, 0}, {1, 1, 1}).OnLayer(kMonsterLayer));
        zone = world.Add(ColliderDesc::Box(3, {}, {20, 5, 20}).AsTrigger());
        crate = world.Add(ColliderDesc::Box(4, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}).Disabled());
    }
    PhysicsWorld world;
    ColliderId player{}, monster{}, zone{}, crate{};
};

TEST_F(OverlapQueries, SphereFindsWhatItTouches) {
    struct Case {
        std::string name;
        Vector3 center;
        float radius;
        Ids expected;
    };
    // The capsule's side is at x = 0.5 and the box spans x = 3 to 5. From x = 2 the gaps are 1.5
    // and 1, both within 1.6. From x = 6 the gap is exactly 1, and touching counts as a hit.
    std::vector<Case> cases = {
        {"around the player", {0, 1, 0}, 1, {player}},
        {"reaching both", {2, 1, 0}, 1.6f, {player, monster}},
        {"touching the box face", {6, 1, 0}, 1, {monster}},
        {"short of the box face", {6.1f, 1, 0}, 1, {}},
        {"above the capsule", {0, 3.1f, 0}, 1, {}},
        {"on the disabled crate", {0, 0.5f, 4}, 1, {}},
        {"far away", {100, 0, 100}, 5, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(world.OverlapSphere(c.center, c.radius), c.expected) << c.name;
}

TEST_F(OverlapQueries, LayerMaskAndTriggersFilter) {
    struct Case {
        std::string name;
        LayerMask layers;
        TriggerQuery triggers;
        Ids expected;
    };
    // "No layers" asks for triggers too, so its empty result shows that the mask also applies to
    // triggers.
    std::vector<Case> cases = {
        {"all layers", kAllLayers, TriggerQuery::Ignore, {player, monster}},
        {"players only", LayerBit(kPlayerLayer), TriggerQuery::Ignore, {player}},
        {"all but players", ~LayerBit(kPlayerLayer), TriggerQuery::Ignore, {monster}},
        {"no layers", 0, TriggerQuery::Collide, {}},
        {"with triggers", kAllLayers, TriggerQuery::Collide, {player, monster, zone}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.OverlapSphere({2, 1, 0}, 3, c.layers, c.triggers), c.expected) << c.name;
}

TEST_F(OverlapQueries, BoxTurnsWithItsRotation) {
    // A long thin box along x reaches the monster; turned a quarter it lies along z and reaches the crate's spot.
    EXPECT_EQ(world.OverlapBox({0, 1, 0}, {4, 0.2f, 0.2f}, {}), (Ids{player, monster}));
    // The box now spans z = -4 to 4 and would meet the crate, which stays out of the list because
    // it is disabled.
    EXPECT_EQ(world.OverlapBox({0, 1, 0}, {4, 0.2f, 0.2f}, Yaw(90)), Ids{player});
    // Unturned, this box would lie at z = 2.8 to 3.2 and miss the monster, which ends at z = 1.
    EXPECT_EQ(world.OverlapBox({4, 1, 3}, {4, 0.2f, 0.2f}, Yaw(90)), Ids{monster});
    // The turned box reaches 0.3 * cos 10 + 1 * sin 10 = 0.47 along x, so it ends at 2.97, just
    // short of the monster's face at 3.
    EXPECT_EQ(world.OverlapBox({2.5f, 1, 0}, {0.3f, 1, 1}, Yaw(10)), Ids{});
}

TEST_F(OverlapQueries, EnablingAgainBringsColliderBack) {
    ASSERT_TRUE(world.SetEnabled(crate, true));
    EXPECT_EQ(world.OverlapSphere({0, 0.5f, 4}, 1), Ids{crate});
    ASSERT_TRUE(world.SetEnabled(player, false));
    EXPECT_EQ(world.OverlapSphere({0, 1, 0}, 1), Ids{});
    // Disabling hides a collider from queries but keeps its record, unlike Remove.
    EXPECT_FALSE(world.Find(player)->enabled);
}

TEST_F(OverlapQueries, OwnersOfListsEachOwnerOnce) {
    ColliderId secondPart = world.Add(ColliderDesc::Sphere(2, {0, 3, 0}, 0.5f));
    Ids hits = world.OverlapSphere({3, 1, 0}, 3);
    ASSERT_EQ(hits, (Ids{player, monster, secondPart}));
    EXPECT_EQ(world.OwnersOf(hits), (std::vector<ObjectId>{1, 2}));
    // Owners come in order of first appearance, not sorted, and an id that names no collider is
    // skipped.
    EXPECT_EQ(world.OwnersOf({monster, 999, player}), (std::vector<ObjectId>{2, 1}));
}

TEST_F(OverlapQueries, BadArgumentsLogAndFindNothing) {
    log::LogCapture capture;
    float nan = std::nanf("");
    EXPECT_EQ(world.OverlapSphere({nan, 0, 0}, 1), Ids{});
    EXPECT_EQ(world.OverlapSphere({}, -1), Ids{});
    EXPECT_EQ(world.OverlapSphere({}, INFINITY), Ids{});
    EXPECT_EQ(world.OverlapBox({}, {1, -1, 1}, {}), Ids{});
    EXPECT_EQ(world.OverlapBox({}, {1, 1, 1}, {0, 0, 0, 0}), Ids{});
    // Finite numbers can be rejected too: a centre this far out gives the sixth warning.
    EXPECT_EQ(world.OverlapSphere({1e9f, 0, 0}, 1), Ids{});
    EXPECT_EQ(capture.Count(spdlog::level::warn), 6u);
}

TEST_F(OverlapQueries, RemovedAndOwnerlessColliders) {
    log::LogCapture capture;
    EXPECT_TRUE(world.Remove(monster));
    EXPECT_FALSE(world.Remove(monster));
    EXPECT_TRUE(capture.Contains("unknown collider"));
    EXPECT_EQ(world.Find(monster), nullptr);
    // A collider without owner stands where its centre says, and SetPose cannot move it.
    ColliderId rock = world.Add(ColliderDesc::Sphere(kNoObject, {4, 1, 0}, 1));
    // The monster stood here, so finding the rock alone also shows that the removed box has left
    // the queries.
    EXPECT_EQ(world.OverlapSphere({4, 1, 0}, 0.5f), Ids{rock});
    world.RemoveOwner(1);
    EXPECT_EQ(world.Find(player), nullptr);
    // The count includes triggers and disabled colliders.
    EXPECT_EQ(world.ColliderCount(), 3u);  // zone, crate, rock
}

}  // namespace
}  // namespace dm::physics
