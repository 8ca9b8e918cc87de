// NavAgent stepping along real paths.
#include <gtest/gtest.h>

#include "engine/nav/nav_agent.h"
#include "nav_test_scenes.h"

namespace dm::nav {
namespace {

// Time step for ordinary walking: at speed 4 an agent covers 0.2 per step.
constexpr float kDt = 0.05f;

// Each test gets a fresh field with a wall in it. The fixture must hold the mesh for the whole
// test, because an agent does not keep its mesh alive.
class AgentOnField : public testing::Test {
protected:
    void SetUp() override {
        mesh_ = test::BuildMesh(test::FieldWithWall());
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a null mesh.
        ASSERT_TRUE(mesh_);
    }
    // Steps until the agent stops or the limit is reached; returns the number of steps taken.
    static int WalkUntilStopped(NavAgent& agent, int limit = 2000) {
        int steps = 0;
        while (agent.hasPath() && steps < limit) {
            agent.Step(kDt);
            ++steps;
        }
        return steps;
    }
    std::shared_ptr<NavMesh> mesh_;
};

TEST_F(AgentOnField, WalksToTheStoppingDistanceWithDecreasingRemainingDistance) {
    struct Case {
        float speed, stoppingDistance;
    };
    for (Case c : {Case{4, 0}, Case{4, 1.5f}, Case{10, 3}, Case{0.5f, 0.2f}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " stopping " << c.stoppingDistance);
        NavAgent agent(mesh_, {2, 0, 2});
        agent.SetSpeed(c.speed);
        agent.SetStoppingDistance(c.stoppingDistance);
        const Vector3 target{18, 0, 3};
        ASSERT_TRUE(agent.SetDestination(target));
        ASSERT_TRUE(agent.hasPath());
        // The line from (2, 2) to (18, 3) misses the wall, so the path length equals the straight
        // distance, about 16.03.
        EXPECT_NEAR(agent.remainingDistance(), Distance({2, 0, 2}, target), 0.01);

        float previous = agent.remainingDistance();
        int steps = 0;
        while (agent.hasPath() && steps < 5000) {
            agent.Step(kDt);
            ++steps;
            // The arriving step is usually shorter than the others and clears path and velocity,
            // so the per-step checks below do not apply to it.
            if (!agent.hasPath()) break;
            EXPECT_LT(agent.remainingDistance(), previous);
            EXPECT_NEAR(agent.velocity().Magnitude(), c.speed, 0.01);
            // Holds because the path is straight and no other force acts: the remaining distance
            // shrinks by exactly what was walked.
            EXPECT_NEAR(previous - agent.remainingDistance(), c.speed * kDt, 0.01);
            previous = agent.remainingDistance();
        }
        EXPECT_FALSE(agent.hasPath());
        EXPECT_EQ(agent.remainingDistance(), 0);
        EXPECT_EQ(agent.velocity(), Vector3::Zero());
        EXPECT_NEAR(Distance(agent.position(), target), c.stoppingDistance, 0.01);
        // For speed 4 and stopping distance 0 this is 16.03 / 0.2, about 80 steps. The tolerance
        // of 1.5 covers the shortened last step and rounding.
        const float expectedSteps = (Distance({2, 0, 2}, target) - c.stoppingDistance) / (c.speed * kDt);
        EXPECT_NEAR(float(steps), expectedSteps, 1.5f);
        EXPECT_TRUE(agent.isOnNavMesh());
    }
}

TEST_F(AgentOnField, WalksAroundTheWallNeverThroughIt) {
    NavAgent agent(mesh_, {4, 0, 10});
    agent.SetSpeed(5);
    ASSERT_TRUE(agent.SetDestination({16, 0, 10}));
    EXPECT_GT(agent.corners().size(), 1u);
    for (int steps = 0; agent.hasPath() && steps < 1000; ++steps) {
        agent.Step(kDt);
        Vector3 p = agent.position();
        // Strict comparisons: a point exactly on the wall's outline is not inside it. The
        // assertion is fatal so that one bad path does not report every further step.
        ASSERT_FALSE(p.x > test::kWallMinX && p.x < test::kWallMaxX && p.z > test::kWallMinZ && p.z < test::kWallMaxZ)
            << p.x << " " << p.z;
    }
    EXPECT_LT(Distance(agent.position(), {16, 0, 10}), 0.01f);
}

TEST_F(AgentOnField, ALongStepDoesNotOvershootCorners) {
    NavAgent agent(mesh_, {4, 0, 10});
    agent.SetSpeed(100);
    agent.SetStoppingDistance(0.5f);
    ASSERT_TRUE(agent.SetDestination({16, 0, 10}));
    // Speed 100 for 10 is a reach of 1000 against a path of under 20. The step has to follow the
    // corners and end 0.5 before the target, not fly off along its first direction.
    agent.Step(10);  // one huge frame covers the whole path
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(Distance(agent.position(), {16, 0, 10}), 0.5, 0.01);
}

TEST_F(AgentOnField, WarpMovesAtOnceClearsThePathAndSnaps) {
    NavAgent agent(mesh_, {2, 0, 2});
    ASSERT_TRUE(agent.SetDestination({18, 0, 18}));
    agent.Step(kDt);

    // The point hangs 0.8 above the ground, near enough to be snapped down, so Warp reports
    // success.
    EXPECT_TRUE(agent.Warp({15, 0.8f, 15}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.velocity(), Vector3::Zero());
    EXPECT_LT(Distance(agent.position(), {15, 0, 15}), 0.05f) << "snapped down onto the surface";
    EXPECT_TRUE(agent.isOnNavMesh());
    agent.Step(kDt);
    EXPECT_LT(Distance(agent.position(), {15, 0, 15}), 0.05f) << "no path left to follow";

    // With no mesh nearby Warp returns false but still moves the agent, to exactly the given
    // point. Callers cannot read false as "nothing happened".
    EXPECT_FALSE(agent.Warp({60, 0, 60}));
    EXPECT_EQ(agent.position(), Vector3(60, 0, 60));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({15, 0, 15})) << "no path from off the mesh";
}

TEST_F(AgentOnField, ResetPathStopsTheAgent) {
    NavAgent agent(mesh_, {2, 0, 2});
    ASSERT_TRUE(agent.SetDestination({18, 0, 2}));
    agent.Step(kDt);
    // Taken after one step, so the path was really being followed when it is dropped.
    const Vector3 stoppedAt = agent.position();
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);
    agent.Step(kDt);
    EXPECT_EQ(agent.position(), stoppedAt);
    EXPECT_EQ(agent.velocity(), Vector3::Zero());
}

TEST_F(AgentOnField, SetVelocityMovesOneStepAlongTheSurface) {
    NavAgent agent(mesh_, {5, 0, 10});
    agent.SetVelocity({2, 0, 0});
    // The new velocity can be read at once, before any step has used it.
    EXPECT_EQ(agent.velocity(), Vector3(2, 0, 0));
    // 2 * 0.5 = 1, so x goes from 5 to 6. The next step gets no new velocity and leaves the agent
    // there.
    agent.Step(0.5f);
    EXPECT_LT(Distance(agent.position(), {6, 0, 10}), 0.01f);
    EXPECT_NEAR(agent.velocity().x, 2, 0.01);
    agent.Step(0.5f);
    EXPECT_LT(Distance(agent.position(), {6, 0, 10}), 0.01f) << "the velocity lasts one step";
    EXPECT_EQ(agent.velocity(), Vector3::Zero());

    // Pushed into the wall it stops at the mesh boundary and reports the velocity it really had.
    agent.SetVelocity({20, 0, 0});
    agent.Step(0.5f);
    // The mesh ends some way before the wall itself, since room for the agent's radius is taken
    // off around obstacles.
    EXPECT_LT(agent.position().x, test::kWallMinX - 0.2f);
    // The reported velocity is the distance really covered divided by the step time. Below 10
    // means it moved less than 5 of the 10 asked for.
    EXPECT_LT(agent.velocity().x, 20 * 0.5f);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(AgentOnField, MoveIsConstrainedByTheMesh) {
    NavAgent agent(mesh_, {2, 0, 2});
    // Move shifts the agent at once, without a Step.
    agent.Move({1, 0, 1});
    EXPECT_LT(Distance(agent.position(), {3, 0, 3}), 0.01f);
    // From x 3 this would end at -7, beyond the field's edge at 0.
    agent.Move({-10, 0, 0});
    EXPECT_GT(agent.position().x, 0.0f) << "stays on the field";
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST(NavAgent, UnreachableDestinationLeavesNoPath) {
    auto mesh = test::BuildMesh(test::MainlandAndIsland());
    ASSERT_TRUE(mesh);
    NavAgent agent(mesh, {5, 0, 5});
    // Three ways to fail: on the island, in the gap too far from either surface, and far away from
    // everything.
    for (Vector3 target : {Vector3{35, 0, 5}, Vector3{25, 0, 5}, Vector3{500, 0, 500}}) {
        SCOPED_TRACE(testing::Message() << target.x);
        EXPECT_FALSE(agent.SetDestination(target));
        EXPECT_FALSE(agent.hasPath());
        EXPECT_EQ(agent.remainingDistance(), 0);
        // A failed request must not leave a half-set path behind that a later step would follow.
        agent.Step(kDt);
        EXPECT_LT(Distance(agent.position(), {5, 0, 5}), 0.01f);
    }
    // A new destination after a failed one works again.
    EXPECT_TRUE(agent.SetDestination({15, 0, 5}));
}

TEST(NavAgent, SurvivesItsMeshBeingDestroyedAndMovesToARebuiltOne) {
    auto mesh = test::BuildMesh(test::FieldWithWall());
    ASSERT_TRUE(mesh);
    NavAgent agent(mesh, {2, 0, 2});
    ASSERT_TRUE(agent.SetDestination({18, 0, 2}));
    agent.Step(kDt);
    // Drops the last reference while the agent is halfway along a path. From here on the agent has
    // to notice that the mesh is gone, and each call must do nothing or return false.
    mesh.reset();

    const Vector3 before = agent.position();
    EXPECT_FALSE(agent.isOnNavMesh());
    agent.Step(kDt);
    EXPECT_EQ(agent.position(), before);
    EXPECT_FALSE(agent.SetDestination({18, 0, 18}));
    agent.Move({1, 0, 0});
    EXPECT_EQ(agent.position(), before);

    auto rebuilt = test::BuildMesh(test::FieldWithWall());
    ASSERT_TRUE(rebuilt);
    // The agent keeps its position across the swap and is placed on the new mesh from there. The
    // old path is not relied on; a new destination is set.
    agent.SetNavMesh(rebuilt);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({18, 0, 18}));
    agent.Step(kDt);
    EXPECT_TRUE(agent.hasPath());
}

}  // namespace
}  // namespace dm::nav
