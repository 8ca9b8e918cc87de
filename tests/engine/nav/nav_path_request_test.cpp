// Path searches spread over frames: the budget per update, the order of the line, tickets dropped or
// retargeted, and an agent walking a path it asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_path_request.h"
#include "nav_test_scenes.h"

namespace dm::nav {
namespace {

// A 60 x 20 field with five walls open at alternate ends: from one end to the other a search has to
// wind through every gap, which takes many more iterations than a budget of a few. East of it, across
// a gap, an island no path reaches.
NavGeometry Comb() {
    NavGeometry g;
    g.surfaces.push_back(test::Rect("Field", 0, 0, 60, 20));
    // The island starts at x 70, 10 m beyond the field's edge at x 60.
    g.surfaces.push_back(test::Rect("Island", 70, 0, 80, 10));
    // The walls stand at x 10, 20, 30, 40 and 50, each 1 m thick and 16 m long. An even one is
    // centred on z 8 and covers 0 to 16, leaving 16 to 20 open; an odd one is centred on z 12 and
    // covers 4 to 20, leaving 0 to 4 open.
    for (int i = 0; i < 5; ++i) {
        const float x = 10.0f * float(i + 1);
        const float z = i % 2 == 0 ? 8 : 12;  // a 4 m gap at the top or at the bottom
        g.obstacles.push_back(test::Box("Wall", {x, 1, z}, {0.5f, 1, 8}));
    }
    return g;
}
// All five walls lie between these two points: the first wall's near face is at x 9.5, the last
// one's far face at x 50.5.
constexpr Vector3 kWestEnd{3, 0, 10}, kEastEnd{57, 0, 10};

// The mesh is built once and shared by the tests of a suite, so the budget and the waiting line
// carry over from one test to the next unless SetUp and TearDown restore them.
class PathRequestTest : public testing::Test {
protected:
    static void SetUpTestSuite() { mesh_ = test::BuildMesh(Comb()); }
    static void TearDownTestSuite() { mesh_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(mesh_);
        SetBudget(100);
    }
    // The test body's local tickets are already destroyed when this runs.
    void TearDown() override {
        // Whatever a test left waiting goes with its tickets; the next test starts with an empty line.
        mesh_->UpdatePathRequests();
        SetBudget(100);
    }
    static void SetBudget(int iterations) {
        // The capture lives as long as this call, so it takes in what the setter logs and nothing
        // of the test itself.
        log::LogCapture quiet;
        mesh_->SetPathfindingIterationsPerFrame(iterations);
    }
    static bool AllDone(const std::vector<std::shared_ptr<PathRequest>>& tickets) {
        return std::all_of(tickets.begin(), tickets.end(), [](const auto& t) { return t->done(); });
    }
    // Updates until every ticket is done; the number of updates it took, or -1 past the limit.
    static int UpdatesUntilDone(const std::vector<std::shared_ptr<PathRequest>>& tickets, int limit = 10000) {
        // Done is checked before each update, so 0 means the tickets were finished on entry.
        // Callers that assert a result above 0 therefore reject both that and the -1 of a search
        // that never ends.
        for (int n = 0; n <= limit; ++n) {
            if (AllDone(tickets)) return n;
            mesh_->UpdatePathRequests();
        }
        return -1;
    }
    // Finished tickets are counted too, so the difference between two calls is what the updates in
    // between spent, whichever searches they went to.
    static int64_t Spent(const std::vector<std::shared_ptr<PathRequest>>& tickets) {
        int64_t total = 0;
        for (const auto& t : tickets) total += t->iterations();
        return total;
    }
    static std::shared_ptr<NavMesh> mesh_;
};
std::shared_ptr<NavMesh> PathRequestTest::mesh_;

TEST_F(PathRequestTest, AFarSearchGoesOnOverLaterUpdatesAndEndsAsFindPathDoes) {
    // The search done in one go is the reference: the one cut into slices must give the same
    // corners, within 1 cm.
    const NavPath direct = mesh_->FindPath(kWestEnd, kEastEnd);
    ASSERT_TRUE(direct.complete);
    ASSERT_GT(direct.corners.size(), 6u) << "the comb winds";

    SetBudget(5);
    auto ticket = mesh_->RequestPath(kWestEnd, kEastEnd);
    EXPECT_FALSE(ticket->done()) << "nothing is searched before the update";
    EXPECT_EQ(mesh_->PendingPathRequests(), 1u);
    const int updates = UpdatesUntilDone({ticket});
    ASSERT_GT(updates, 1) << "one update of 5 iterations does not cross the comb";
    EXPECT_EQ(mesh_->PendingPathRequests(), 0u);

    const NavPath& path = ticket->path();
    ASSERT_TRUE(path.complete);
    ASSERT_EQ(path.corners.size(), direct.corners.size());
    for (size_t i = 0; i < path.corners.size(); ++i) EXPECT_LT(Distance(path.corners[i], direct.corners[i]), 0.01f);
}

TEST_F(PathRequestTest, OneUpdateSpendsAtMostTheBudgetOverAllSearches) {
    struct Case {
        int budget;
        int searches;
    };
    for (Case c : {Case{1, 3}, Case{5, 10}, Case{40, 25}}) {
        SCOPED_TRACE(testing::Message() << "budget " << c.budget << ", " << c.searches << " searches");
        SetBudget(c.budget);
        std::vector<std::shared_ptr<PathRequest>> tickets;
        // The starts vary over z 8 to 12, so the searches are not all the same.
        for (int i = 0; i < c.searches; ++i)
            tickets.push_back(mesh_->RequestPath(kWestEnd + Vector3{0, 0, float(i % 5) - 2}, kEastEnd));
        int64_t before = 0;
        // The cap ends the loop if a search stalls; the check after it then fails on the
        // unfinished ticket.
        for (int update = 0; update < 100000 && !AllDone(tickets); ++update) {
            mesh_->UpdatePathRequests();
            const int64_t now = Spent(tickets);
            ASSERT_LE(now - before, c.budget) << "update " << update;
            before = now;
        }
        for (const auto& t : tickets) EXPECT_TRUE(t->done() && t->path().complete);
    }
}

TEST_F(PathRequestTest, SearchesAreAnsweredInTheOrderTheyWereAsked) {
    // Tickets that finish in the same update are noted by index, which would hide a wrong order. A
    // budget of 3 is less than one of these searches needs, so they finish in separate updates.
    SetBudget(3);
    std::vector<std::shared_ptr<PathRequest>> tickets;
    for (int i = 0; i < 4; ++i) tickets.push_back(mesh_->RequestPath(kWestEnd, kEastEnd - Vector3{float(i), 0, 0}));
    std::vector<size_t> finished;
    for (int update = 0; update < 10000 && finished.size() < tickets.size(); ++update) {
        mesh_->UpdatePathRequests();
        for (size_t i = 0; i < tickets.size(); ++i)
            if (tickets[i]->done() && std::find(finished.begin(), finished.end(), i) == finished.end())
                finished.push_back(i);
    }
    EXPECT_EQ(finished, (std::vector<size_t>{0, 1, 2, 3}));
}

TEST_F(PathRequestTest, UnreachableAndOffMeshTargetsEndWithoutACompletePath) {
    struct Case {
        const char* name;
        Vector3 to;
        bool corners;  // a partial path to the nearest reachable point
    };
    SetBudget(1);
    for (Case c : {Case{"on the island", {75, 0, 5}, true}, Case{"far off the field", {200, 0, 200}, false},
                   Case{"below the field", {30, -50, 10}, false}}) {
        SCOPED_TRACE(c.name);
        auto ticket = mesh_->RequestPath(kWestEnd, c.to);
        // At least one update is required even for a target off the mesh: the failure is also
        // reported through the line, not by RequestPath itself.
        ASSERT_GE(UpdatesUntilDone({ticket}), 1);
        EXPECT_FALSE(ticket->path().complete);
        EXPECT_EQ(!ticket->path().corners.empty(), c.corners);
    }
}

TEST_F(PathRequestTest, ADroppedTicketIsForgottenAndFreesTheBudgetForTheNext) {
    SetBudget(5);
    auto first = mesh_->RequestPath(kWestEnd, kEastEnd);
    auto second = mesh_->RequestPath(kEastEnd, kWestEnd);
    // The first search uses up this whole update, so the second has not had a turn when the first
    // ticket is dropped.
    mesh_->UpdatePathRequests();
    ASSERT_TRUE(first->started());
    ASSERT_FALSE(first->done());
    first.reset();  // half searched: the holder lost interest
    // The count falls as soon as the last holder lets go, with no update in between.
    EXPECT_EQ(mesh_->PendingPathRequests(), 1u);
    mesh_->UpdatePathRequests();
    EXPECT_TRUE(second->started());
    EXPECT_GT(second->iterations(), 0);
    ASSERT_GT(UpdatesUntilDone({second}), 0);
    EXPECT_TRUE(second->path().complete);
}

TEST_F(PathRequestTest, RetargetingKeepsTheWaitingPlaceButNotARunningSearch) {
    SetBudget(5);
    auto running = mesh_->RequestPath(kWestEnd, kEastEnd);
    auto waiting = mesh_->RequestPath(kWestEnd, kEastEnd);
    auto behind = mesh_->RequestPath(kWestEnd, kEastEnd);
    // This update starts the first search and leaves the other two waiting, which gives one ticket
    // for each answer of Retarget.
    mesh_->UpdatePathRequests();
    EXPECT_FALSE(running->Retarget(kEastEnd, kWestEnd)) << "its search is under way";
    // Both points lie in the strip between the walls at x 20 and 30, so the new path needs no gap
    // and its last corner must be the new target.
    EXPECT_TRUE(waiting->Retarget({25, 0, 2}, {25, 0, 18}));
    EXPECT_EQ(waiting->to(), (Vector3{25, 0, 18}));
    ASSERT_GT(UpdatesUntilDone({waiting}), 0);
    EXPECT_FALSE(behind->done()) << "the retargeted search kept its place ahead";
    ASSERT_TRUE(waiting->path().complete);
    EXPECT_LT(Distance(waiting->path().corners.back(), {25, 0, 18}), 0.01f);
}

TEST_F(PathRequestTest, AskingAgainAndAgainHoldsOnePlace) {
    SetBudget(2);
    std::shared_ptr<PathRequest> latest;
    for (int i = 0; i < 20000; ++i) {
        // The new request is made before the assignment releases the old ticket, so two are in
        // line for a moment and one remains.
        latest = mesh_->RequestPath(kWestEnd, kEastEnd - Vector3{float(i % 7), 0, 0});  // the previous one is dropped
        if (i % 100 == 0) mesh_->UpdatePathRequests();
    }
    EXPECT_EQ(mesh_->PendingPathRequests(), 1u);
    // The last update in the loop came at i = 19900, so the latest ticket is still unsearched here
    // and needs at least one more.
    ASSERT_GT(UpdatesUntilDone({latest}), 0);
    EXPECT_TRUE(latest->path().complete);
}

// ---- the agent ----

class AgentRequests : public PathRequestTest {
protected:
    // Updating before stepping lets the agent start on a path in the same round it is found. The
    // limit of 5000 steps of 0.05 s gives it 250 simulated seconds, and a test that runs into it
    // fails on its later checks.
    static void StepUntilStopped(NavAgent& agent, int limit = 5000) {
        for (int i = 0; i < limit && (agent.hasPath() || agent.pathPending()); ++i) {
            mesh_->UpdatePathRequests();
            agent.Step(0.05f);
        }
    }
};

TEST_F(AgentRequests, ANearbyTargetInTheOpenIsWalkedAtOnce) {
    NavAgent agent(mesh_, {2, 0, 2});
    // The second argument is the distance within which a target may be walked to without waiting.
    // This one is 5 m away, under the 10 allowed, and no wall is nearer than x 9.5.
    agent.RequestDestination({7, 0, 2}, 10);
    EXPECT_FALSE(agent.pathPending());
    ASSERT_TRUE(agent.hasPath());
    EXPECT_LT(Distance(agent.destination(), {7, 0, 2}), 0.01f);
    EXPECT_EQ(mesh_->PendingPathRequests(), 0u);
}

TEST_F(AgentRequests, AFarOrHiddenTargetWaitsStandingThenIsWalked) {
    struct Case {
        const char* name;
        Vector3 from, to;
        float nearby;
    };
    SetBudget(5);
    // Each case fails one condition for walking at once: the first target is 6 m away with 3
    // allowed, while the other two are within their distance but have walls in between.
    for (Case c :
         {Case{"far in the open", {2, 0, 2}, {8, 0, 2}, 3}, Case{"behind the first wall", {7, 0, 10}, {13, 0, 10}, 10},
          Case{"across the comb", kWestEnd, kEastEnd, 100}}) {
        SCOPED_TRACE(c.name);
        NavAgent agent(mesh_, c.from);
        agent.SetSpeed(4);
        agent.RequestDestination(c.to, c.nearby);
        EXPECT_TRUE(agent.pathPending());
        EXPECT_FALSE(agent.hasPath());
        // No update has run yet, so a step has no path to follow and must not move the agent.
        agent.Step(0.05f);
        EXPECT_LT(Distance(agent.position(), c.from), 0.01f) << "it stands while the search waits";
        StepUntilStopped(agent);
        EXPECT_FALSE(agent.pathPending());
        EXPECT_LT(Distance(agent.position(), c.to), 0.05f);
    }
}

TEST_F(AgentRequests, WarpResetOrAnotherDestinationWithdrawsTheRequest) {
    struct Case {
        const char* name;
        void (*interrupt)(NavAgent&);
    };
    const Case cases[] = {
        {"warp", [](NavAgent& a) { a.Warp({2, 0, 18}); }},
        {"reset", [](NavAgent& a) { a.ResetPath(); }},
        {"set at once", [](NavAgent& a) { a.SetDestination({5, 0, 5}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent agent(mesh_, kWestEnd);
        // A nearby distance of 0 sends the request to the line, so there is something to withdraw.
        agent.RequestDestination(kEastEnd, 0);
        ASSERT_TRUE(agent.pathPending());
        c.interrupt(agent);
        EXPECT_FALSE(agent.pathPending());
        // The place in line must be given up at once, since no update runs after the interruption.
        EXPECT_EQ(mesh_->PendingPathRequests(), 0u);
    }
}

TEST_F(AgentRequests, AnUnreachableRequestLeavesTheAgentStanding) {
    NavAgent agent(mesh_, kWestEnd);
    agent.RequestDestination({200, 0, 200}, 0);
    // The loop ends when the search has failed: nothing is pending any more and no path was taken
    // up.
    StepUntilStopped(agent);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(Distance(agent.position(), kWestEnd), 0.01f);
}

TEST_F(AgentRequests, AskingAgainWhileWaitingKeepsOnePlaceAndTheLastTarget) {
    SetBudget(5);
    NavAgent agent(mesh_, kWestEnd);
    // Holding this ticket keeps a search ahead of the agent's, so its request is still waiting
    // each time the target changes.
    auto ahead = mesh_->RequestPath(kWestEnd, kEastEnd);  // someone else's search, first in line
    for (float z : {4.0f, 6.0f, 8.0f, 12.0f}) agent.RequestDestination({kEastEnd.x, 0, z}, 0);
    // One place is the other search's and one the agent's, though the agent asked four times.
    EXPECT_EQ(mesh_->PendingPathRequests(), 2u);
    StepUntilStopped(agent);
    EXPECT_LT(Distance(agent.position(), {kEastEnd.x, 0, 12}), 0.05f);
}

}  // namespace
}  // namespace dm::nav
