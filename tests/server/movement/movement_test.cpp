// The movement components: when they are marked for sending, what they send, what a client makes of it,
// the rubber band, and the calls they make.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/nav_path_request.h"
#include "movement_test_kinds.h"
#include "world/movement_name.h"
#include "world/movement_nav_agent.h"
#include "world/movement_pathfinding.h"
#include "world/movement_rubberbanding.h"
#include "support/call_recorder.h"
#include "support/server_harness.h"

namespace dm {
namespace {

// A monster-like entity with the server-driven component, and a player-like one with the rubber band.
class Walker : public test::PlainEntity {
public:
    // The component is bound to the entity that holds it and works on that entity's agent, so each
    // Walker has its own.
    NetworkNavMeshAgent networkNavMeshAgent{*this};
    // The method passes its own address as the template argument. That is how the recorded call
    // can be matched to Walker::RpcWarp, and how a client replaying the call enters through the
    // same method.
    void RpcWarp(Vector3 p) { networkNavMeshAgent.RpcWarp<&Walker::RpcWarp>(p); }
};

class Runner : public test::PlainEntity {
public:
    NetworkNavMeshAgentRubberbanding rubberbanding{*this};
    void RpcWarp(Vector3 p) { rubberbanding.RpcWarp<&Runner::RpcWarp>(p); }
    // Serves both directions: the server's reset names this method as its target call, and the
    // owner's client runs it with the received position.
    void TargetResetMovement(Vector3 p) { rubberbanding.TargetResetMovement<&Runner::TargetResetMovement>(p); }
    // The base reset comes first. Only the server then sends its position to the owner; a client
    // has no authority to do so and stops after the base part.
    void ResetMovement() override {
        PlainEntity::ResetMovement();
        if (IsServer()) rubberbanding.ResetMovement<&Runner::TargetResetMovement>();
    }
};

// A flat square of 120 by 120 units around the origin at height 0. Test positions stay within 60
// on both axes unless a test wants to be off the mesh.
nav::NavGeometry OpenGround() {
    nav::NavGeometry g;
    g.surfaces.push_back({"Ground", {{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}}});
    return g;
}

class MovementTest : public ::testing::Test {
protected:
    // Both worlds get the same ground, so a destination sent by the server can also be reached on
    // the client. Only the server's remote calls go to the recorder; the client side is replayed
    // by hand.
    void SetUp() override {
        for (test::ServerHarness* w : {&server, &client}) ASSERT_TRUE(w->LoadNavigation(OpenGround()));
        calls.runsOnLocalClient = false;
        server.world.SetRemoteCalls(&calls);
    }
    // Spawns an entity and puts its agent on the mesh of its own world, with the mesh set before
    // the warp. The speed of 5 is what the distances in these tests are worked out from: a copy
    // warps beyond 2 * 5 = 10 units.
    template <typename T>
    T& Make(test::ServerHarness& where, Vector3 at) {
        T& e = where.Spawn<T>(at);
        e.agent.SetNavMesh(where.world.navMesh());
        e.agent.Warp(at);
        e.agent.SetSpeed(5);
        return e;
    }
    // Copies the written bytes into a vector, which can be compared as a whole and is printed when
    // a test fails.
    static std::vector<uint8_t> Bytes(const net::NetWriter& w) { return {w.Bytes().begin(), w.Bytes().end()}; }

    // Declared first, so it is built before the harnesses and destroyed after them.
    log::LogCapture logs;
    test::ServerHarness server;
    test::ServerHarness client{nullptr, {false, true}};
    test::CallRecorder calls;
};

// ---- NetworkNavMeshAgent: marking ----

TEST_F(MovementTest, NavAgentIsMarkedOnNewDestinationVelocityOrPathEnd) {
    Walker& w = Make<Walker>(server, {0, 0, 0});
    NetworkNavMeshAgent& n = w.networkNavMeshAgent;
    net::NetWriter out;

    n.Update();
    EXPECT_FALSE(n.IsDirty()) << "standing still as last sent";

    ASSERT_TRUE(w.agent.SetDestination({10, 0, 0}));
    n.Update();
    EXPECT_TRUE(n.IsDirty()) << "a new destination";
    // Each round writes the state and then clears the mark, as a send does. The next Update is
    // then judged against what was just sent, and an unchanged agent must stay unmarked.
    n.Serialize(out);
    n.ClearDirty();
    n.Update();
    EXPECT_FALSE(n.IsDirty()) << "the same destination again";

    // Changes the destination while the first path is still running, so the mark cannot come from
    // a path that ended.
    ASSERT_TRUE(w.agent.SetDestination({-10, 0, 5}));
    n.Update();
    EXPECT_TRUE(n.IsDirty()) << "another destination";
    n.Serialize(out);
    n.ClearDirty();

    // Ending a path marks the component once, since clients would otherwise walk on to the old
    // destination. The second Update below finds nothing new.
    w.agent.ResetPath();
    n.Update();
    EXPECT_TRUE(n.IsDirty()) << "the path just ended";
    n.Serialize(out);
    n.ClearDirty();
    n.Update();
    EXPECT_FALSE(n.IsDirty()) << "standing, as sent";

    w.agent.SetVelocity({1, 0, 0});
    n.Update();
    EXPECT_TRUE(n.IsDirty()) << "a new velocity without a path";
}

// ---- NetworkNavMeshAgent: the wire and the client ----

TEST_F(MovementTest, NavAgentWithPathSendsDestinationAndClientWalksItself) {
    Walker& w = Make<Walker>(server, {0, 0, 0});
    w.agent.SetStoppingDistance(1.5f);
    ASSERT_TRUE(w.agent.SetDestination({20, 0, 10}));
    net::NetWriter out;
    w.networkNavMeshAgent.Serialize(out);

    // Written field by field in the documented order.
    net::NetWriter expected;
    // The flag in third place decides what follows it: a destination and a stopping distance with
    // a path, a single velocity without one. A change in order or type must be made in Serialize
    // and Deserialize together.
    expected.WriteVector3(w.agent.position());
    expected.WriteFloat(5);
    expected.WriteBool(true);
    expected.WriteVector3(w.agent.destination());
    expected.WriteFloat(1.5f);
    EXPECT_EQ(Bytes(out), Bytes(expected));

    Walker& copy = Make<Walker>(client, {1, 0, 0});
    // Starts from a speed other than the server's, so the 5 checked below can only have come from
    // the message.
    copy.agent.SetSpeed(1);
    net::NetReader in(out.Bytes());
    ASSERT_TRUE(copy.networkNavMeshAgent.Deserialize(in));
    // The reader must use up exactly what was written, or whatever follows in the same message
    // would be read from the wrong place.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FLOAT_EQ(copy.agent.speed(), 5);
    EXPECT_FLOAT_EQ(copy.agent.stoppingDistance(), 1.5f);
    EXPECT_TRUE(copy.agent.hasPath());
    // The client searches its own path to the received point, so the two destinations are compared
    // with a small tolerance.
    EXPECT_LT(Distance(copy.agent.destination(), w.agent.destination()), 0.05f);
    // A leftover velocity would be applied by UpdateClient and work against the path.
    EXPECT_EQ(copy.networkNavMeshAgent.requiredVelocity(), Vector3{});
    EXPECT_LT(Distance(copy.agent.position(), {1, 0, 0}), 0.05f) << "1 unit off: no warp";
}

TEST_F(MovementTest, NavAgentWithoutPathSendsVelocityAndClientKeepsApplyingIt) {
    Walker& w = Make<Walker>(server, {0, 0, 0});
    w.agent.SetVelocity({2, 0, -1});
    net::NetWriter out;
    w.networkNavMeshAgent.Serialize(out);
    net::NetWriter expected;
    expected.WriteVector3(w.agent.position());
    expected.WriteFloat(5);
    expected.WriteBool(false);
    expected.WriteVector3({2, 0, -1});
    EXPECT_EQ(Bytes(out), Bytes(expected));

    Walker& copy = Make<Walker>(client, {0, 0, 0});
    // Gives the copy a path of its own first, so that the received velocity has something to
    // replace.
    ASSERT_TRUE(copy.agent.SetDestination({30, 0, 0}));
    net::NetReader in(out.Bytes());
    ASSERT_TRUE(copy.networkNavMeshAgent.Deserialize(in));
    EXPECT_FALSE(copy.agent.hasPath()) << "a received velocity replaces the path";
    EXPECT_EQ(copy.networkNavMeshAgent.requiredVelocity(), (Vector3{2, 0, -1}));
    // Applied frame after frame: one second at (2, 0, -1).
    for (int i = 0; i < 50; ++i) {
        // The velocity is set again before every step, the order a client frame needs. 50 steps of
        // 0.02 s make one second, so the copy should end at (2, 0, -1).
        copy.networkNavMeshAgent.UpdateClient();
        copy.agent.Step(0.02f);
    }
    EXPECT_LT(Distance(copy.agent.position(), {2, 0, -1}), 0.1f);
}

TEST_F(MovementTest, NavAgentCopyWarpsOnlyWhenMoreThanTwiceTheSpeedAway) {
    struct Case {
        float offset;
        bool warps;
    };
    // At speed 5 the limit is 10 units, so 9.5 lies just inside it and 10.5 just outside.
    for (Case c : {Case{9.5f, false}, Case{10.5f, true}, Case{30, true}}) {
        Walker& w = Make<Walker>(server, {0, 0, 0});
        net::NetWriter out;
        w.networkNavMeshAgent.Serialize(out);
        Walker& copy = Make<Walker>(client, {c.offset, 0, 0});
        net::NetReader in(out.Bytes());
        ASSERT_TRUE(copy.networkNavMeshAgent.Deserialize(in));
        // No agent is stepped between the read and this check, so standing at the origin can only
        // be the result of a warp.
        const bool warped = Distance(copy.agent.position(), {0, 0, 0}) < 0.05f;
        EXPECT_EQ(warped, c.warps) << "offset " << c.offset;
    }
}

TEST_F(MovementTest, NavAgentCopyThatStoppedShortWalksToWhereTheServerStands) {
    // The server's monster stands at the origin; its copy stopped 1.5 units away (its own path ended
    // elsewhere, or the last state came late). A melee range of 2 judged on the copy would be wrong.
    for (float offset : {1.5f, 9.5f}) {
        Walker& w = Make<Walker>(server, {0, 0, 0});
        net::NetWriter out;
        w.networkNavMeshAgent.Serialize(out);
        Walker& copy = Make<Walker>(client, {offset, 0, 0});
        net::NetReader in(out.Bytes());
        ASSERT_TRUE(copy.networkNavMeshAgent.Deserialize(in));
        EXPECT_GT(Distance(copy.agent.position(), {0, 0, 0}), offset - 0.05f) << "walks, does not jump";
        // 150 steps of 0.02 s are 3 seconds. The longer way, 9.5 units at speed 5, takes 1.9
        // seconds, so both copies have time to arrive and finish their path.
        for (int i = 0; i < 150; ++i) {
            copy.networkNavMeshAgent.UpdateClient();
            copy.agent.Step(0.02f);
        }
        EXPECT_LT(Distance(copy.agent.position(), {0, 0, 0}), 0.1f) << "offset " << offset;
        EXPECT_FALSE(copy.agent.hasPath()) << "offset " << offset;
    }
    // A copy already where the server says stays without a path.
    Walker& w = Make<Walker>(server, {4, 0, 4});
    net::NetWriter out;
    w.networkNavMeshAgent.Serialize(out);
    Walker& copy = Make<Walker>(client, {4, 0, 4});
    net::NetReader in(out.Bytes());
    ASSERT_TRUE(copy.networkNavMeshAgent.Deserialize(in));
    // Starting a path of no length here would make a standing monster look as if it were walking.
    EXPECT_FALSE(copy.agent.hasPath());
}

TEST_F(MovementTest, NavAgentRejectsTruncatedStateAndAppliesNothing) {
    Walker& w = Make<Walker>(server, {0, 0, 0});
    ASSERT_TRUE(w.agent.SetDestination({10, 0, 0}));
    net::NetWriter out;
    w.networkNavMeshAgent.Serialize(out);
    // The copy stands 40 units away, well past the warp limit. If a cut message had its position
    // applied before the rest was read, the copy would jump to the origin.
    Walker& copy = Make<Walker>(client, {40, 0, 0});
    // Tries every length from empty to one byte short on the same copy, so a state applied at any
    // cut would still show in the checks after the loop.
    for (size_t cut = 0; cut < out.Bytes().size(); ++cut) {
        net::NetReader in(out.Bytes().first(cut));
        EXPECT_FALSE(copy.networkNavMeshAgent.Deserialize(in)) << "cut at " << cut;
    }
    EXPECT_FALSE(copy.agent.hasPath());
    EXPECT_LT(Distance(copy.agent.position(), {40, 0, 0}), 0.05f);
}

TEST_F(MovementTest, NavAgentWarpGoesToTheObserversAsRpcWarp) {
    Walker& w = Make<Walker>(server, {0, 0, 0});
    w.RpcWarp({7, 0, 3});
    ASSERT_EQ(calls.seen.size(), 1u);
    EXPECT_TRUE(calls.seen[0].Is<&Walker::RpcWarp>());
    EXPECT_EQ(calls.seen[0].kind, CallKind::Broadcast);
    EXPECT_EQ(calls.seen[0].position, (Vector3{7, 0, 3}));

    // A client replaying the call runs its side: the copy jumps.
    Walker& copy = Make<Walker>(client, {0, 0, 0});
    {
        // Inside this scope the client's world treats the call as one received from the server and
        // runs it here. The block ends the scope before the result is checked.
        GameWorld::ReceivedCallScope scope(client.world);
        copy.RpcWarp({7, 0, 3});
    }
    EXPECT_LT(Distance(copy.agent.position(), {7, 0, 3}), 0.05f);
}

// ---- NetworkNavMeshAgentRubberbanding ----

TEST_F(MovementTest, OwnerReportsAtEveryIntervalMovedOrNot) {
    Runner& r = Make<Runner>(client, {0, 0, 0});
    NetworkNavMeshAgentRubberbanding& rb = r.rubberbanding;
    rb.sendInterval = 0.1;
    // Seeded with a point the agent is not at, so a report that is never filled in is noticed.
    Vector3 report{99, 99, 99};
    EXPECT_TRUE(rb.UpdateOwner(0.1, false, &report));
    EXPECT_EQ(report, r.agent.position());
    // The last report went out at 0.1, so only 0.05 of the 0.1 interval has passed. At 0.2 the
    // next one is due.
    EXPECT_FALSE(rb.UpdateOwner(0.15, false, &report)) << "not yet due";
    EXPECT_TRUE(rb.UpdateOwner(0.2, false, &report)) << "due although it did not move";
    EXPECT_EQ(rb.lastSentTime(), 0.2);
    // On a host only the component is marked.
    EXPECT_FALSE(rb.UpdateOwner(0.35, true, &report));
    // At 0.35 a report was due, 0.15 after the last, but a host has no server to send it to: the
    // result is false and the mark takes its place.
    EXPECT_TRUE(rb.IsDirty());
}

TEST_F(MovementTest, ServerFollowsReportsOnlyWhileTheCharacterMayMove) {
    struct Case {
        const char* name;
        std::string state;
        int32_t health;
        bool follows;
    };
    // The last row keeps an idle state with no health, which shows that health is checked on its
    // own and not only through the dead state.
    const Case cases[] = {
        {"idle", states::kIdle, 100, true},        {"walking", states::kMoving, 100, true},
        {"casting", states::kCasting, 100, false}, {"stunned", states::kStunned, 100, false},
        {"dead", states::kDead, 0, false},         {"idle at 0 health", states::kIdle, 0, false},
    };
    for (const Case& c : cases) {
        Runner& r = Make<Runner>(server, {0, 0, 0});
        r._healthMax = {100, 0};
        r._health.Assign(c.health);
        r._state.Assign(c.state);
        // A non-zero value to begin with, so the 0 checked further down must have been set by the
        // accepted report.
        r.agent.SetStoppingDistance(2);
        r.rubberbanding.CmdMoved({15, 0, 0});
        EXPECT_EQ(r.rubberbanding.ValidateMove({15, 0, 0}), c.follows) << c.name;
        // Three seconds of walking away: searched for within the world's budget, not in the command.
        EXPECT_EQ(r.agent.pathPending(), c.follows) << c.name;
        // The command only files the search. The mesh answers it here, and the agent takes up the
        // result in its next step, so the order of these two lines matters.
        server.world.navMesh()->UpdatePathRequests();
        r.agent.Step(0.02f);
        EXPECT_FALSE(r.agent.pathPending()) << c.name;
        EXPECT_EQ(r.agent.hasPath(), c.follows) << c.name;
        if (c.follows) {
            // With a stopping distance left over, the server would halt short of the reported
            // point and drift from its owner.
            EXPECT_FLOAT_EQ(r.agent.stoppingDistance(), 0) << c.name;
            EXPECT_LT(Distance(r.agent.destination(), {15, 0, 0}), 0.05f) << c.name;
        }
        // A refused report must also lead to a send, because the server position is what lets the
        // owner notice that it has run ahead.
        EXPECT_TRUE(r.rubberbanding.IsDirty()) << c.name << ": the server position goes out either way";
    }
}

TEST_F(MovementTest, ServerWalksToAReportAtItsOwnSpeed) {
    Runner& r = Make<Runner>(server, {0, 0, 0});
    r._healthMax = {100, 0};
    r._health.Assign(100);
    // A report is a place to walk to, not a position to take over, so a client cannot gain speed
    // by reporting points far away.
    r.rubberbanding.CmdMoved({40, 0, 0});  // 40 units in one report: 8 s of walking at speed 5
    server.world.navMesh()->UpdatePathRequests();  // the search, as the world's next frame runs it
    // 50 steps of 0.02 s at speed 5 cover 5 of the 40 units.
    for (int i = 0; i < 50; ++i) r.agent.Step(0.02f);
    EXPECT_NEAR(r.agent.position().x, 5, 0.1f) << "one second at its own speed, not a jump";
}

TEST_F(MovementTest, ANearReportIsWalkedAtOnceAFarOneAfterTheWorldsSearch) {
    struct Case {
        const char* name;
        Vector3 report;
        bool atOnce;
    };
    nav::NavMesh& mesh = *server.world.navMesh();
    // One iteration a frame stretches the far search over several frames, which makes it
    // distinguishable from a path that is there at once.
    mesh.SetPathfindingIterationsPerFrame(1);
    // At speed 5, two seconds of walking are 10 units: 9.9 is still answered inside the command,
    // while (50, 0, 40) is about 64 units away and has to wait.
    for (Case c : {Case{"a step ahead", {3, 0, 1}, true}, Case{"two seconds away", {9.9f, 0, 0}, true},
                   Case{"across the field", {50, 0, 40}, false}}) {
        SCOPED_TRACE(c.name);
        Runner& r = Make<Runner>(server, {0, 0, 0});
        r._healthMax = {100, 0};
        r._health.Assign(100);
        r._state.Assign("IDLE");
        r.rubberbanding.CmdMoved(c.report);
        // Checked before any step, so a path found here was made by the command itself.
        EXPECT_EQ(r.agent.hasPath(), c.atOnce);
        EXPECT_EQ(r.agent.pathPending(), !c.atOnce);
        int frames = 0;
        // For the near reports nothing is pending and the loop is skipped with frames at 0. The
        // cap of 100 turns a search that never ends into a failed check instead of a hang.
        while (r.agent.pathPending() && frames < 100) {
            server.Step();
            ++frames;
        }
        EXPECT_EQ(frames > 1, !c.atOnce) << "one search iteration a frame cannot answer in one frame";
        EXPECT_FALSE(r.agent.pathPending());
        EXPECT_TRUE(r.agent.hasPath());
        EXPECT_LT(Distance(r.agent.destination(), c.report), 0.05f);
        // Each case starts with a fresh runner at the origin, so the previous one is removed from
        // the world first.
        server.objects.Destroy(r.id());
    }
    mesh.SetPathfindingIterationsPerFrame(100);
}

TEST_F(MovementTest, AFloodOfFarReportsHoldsOneSearchPerPlayerAndEveryPlayerIsAnswered) {
    nav::NavMesh& mesh = *server.world.navMesh();
    std::vector<Runner*> flooders, honest;
    for (int i = 0; i < 5; ++i) flooders.push_back(&Make<Runner>(server, {float(i) * 4 - 40, 0, -40}));
    for (int i = 0; i < 3; ++i) honest.push_back(&Make<Runner>(server, {float(i) * 4, 0, 0}));
    for (auto* group : {&flooders, &honest})
        for (Runner* r : *group) {
            r->_healthMax = {100, 0};
            r->_health.Assign(100);
            r->_state.Assign("IDLE");
        }
    // One far report each from the honest players, then two hundred frames of five players sending a
    // hundred reports to far corners every frame.
    for (Runner* r : honest) r->rubberbanding.CmdMoved(r->agent.position() + Vector3{0, 0, 45});
    for (int frame = 0; frame < 200; ++frame) {
        for (Runner* r : flooders)
            for (int k = 0; k < 100; ++k)
                r->rubberbanding.CmdMoved({(k % 2 ? 55.0f : -55.0f), 0, float(frame % 11) * 10 - 50});
        // With 5 and 3 players the limit is 8, although 500 reports arrive each frame. A new
        // report must replace its player's pending search and not queue behind it. The check
        // stands before the step, when the frame's reports have all been filed and none has been
        // worked on.
        EXPECT_LE(mesh.PendingPathRequests(), flooders.size() + honest.size()) << "frame " << frame;
        server.Step();
    }
    for (Runner* r : honest) {
        EXPECT_FALSE(r->agent.pathPending());
        EXPECT_GT(r->agent.position().z, 1) << "it walks towards its report";
    }
    // Either state will do, because reports keep changing the destination until the last frame and
    // a search may still be running.
    for (Runner* r : flooders) EXPECT_TRUE(r->agent.pathPending() || r->agent.hasPath()) << "the flood was followed";
}

TEST_F(MovementTest, ServerMarksAJumpOfMoreThanItsSpeedInOneFrame) {
    Runner& r = Make<Runner>(server, {0, 0, 0});
    NetworkNavMeshAgentRubberbanding& rb = r.rubberbanding;
    // The first Update takes the starting position as the one to compare with. Each later Update
    // compares with the one before it, so the second warp counts as 10 - 4.9 = 5.1 units and not
    // as 10.
    rb.Update();
    r.agent.Warp({4.9f, 0, 0});  // speed 5: still a walk
    rb.Update();
    EXPECT_FALSE(rb.IsDirty());
    r.agent.Warp({10, 0, 0});  // 5.1 in one frame: a warp
    rb.Update();
    EXPECT_TRUE(rb.IsDirty());
}

TEST_F(MovementTest, RubberBandAtFifteenUnitsButNotAtEightForSpeedFive) {
    struct Case {
        float ahead;  // how far the owner's character is ahead of the server's
        bool snapsBack;
    };
    // The limit is twice the speed, here 10 units, and must be exceeded: exactly 10 stays and 10.5
    // snaps back.
    for (Case c : {Case{15, true}, Case{8, false}, Case{10, false}, Case{10.5f, true}}) {
        Runner& serverSide = Make<Runner>(server, {0, 0, 0});
        net::NetWriter out;
        serverSide.rubberbanding.Serialize(out);
        Runner& owner = Make<Runner>(client, {c.ahead, 0, 0});
        net::NetReader in(out.Bytes());
        // The second argument says that the receiver owns the character. An owner is only ever
        // corrected by a snap, while other clients get a path to walk.
        ASSERT_TRUE(owner.rubberbanding.Deserialize(in, true));
        const bool snapped = Distance(owner.agent.position(), {0, 0, 0}) < 0.05f;
        EXPECT_EQ(snapped, c.snapsBack) << c.ahead << " units ahead";
        EXPECT_FALSE(owner.agent.hasPath()) << "the owner walks its own character";
    }
}

TEST_F(MovementTest, StunnedPlayerRunningAheadIsPulledBack) {
    Runner& s = Make<Runner>(server, {0, 0, 0});
    s._healthMax = {100, 0};
    s._health.Assign(100);
    s._state.Assign(states::kStunned);
    Runner& owner = Make<Runner>(client, {0, 0, 0});
    // The owner keeps walking 5 units a second and reports; the server ignores every report.
    bool snapped = false;
    // The server stays at the origin, so the gap grows to 5, 10 and 15 units. 10 is not more than
    // twice the speed of 5, which is why the snap comes in the third second and not in the second.
    for (int second = 1; second <= 3 && !snapped; ++second) {
        owner.agent.Warp({5.0f * second, 0, 0});
        s.rubberbanding.CmdMoved(owner.agent.position());
        EXPECT_LT(Distance(s.agent.position(), {0, 0, 0}), 0.05f) << "the server position stays";
        net::NetWriter out;
        s.rubberbanding.Serialize(out);
        net::NetReader in(out.Bytes());
        ASSERT_TRUE(owner.rubberbanding.Deserialize(in, true));
        snapped = Distance(owner.agent.position(), {0, 0, 0}) < 0.05f;
        EXPECT_EQ(snapped, second == 3) << "after " << second << " s";
    }
    EXPECT_TRUE(snapped);
}

TEST_F(MovementTest, OtherClientsWalkTowardsTheServerPosition) {
    Runner& s = Make<Runner>(server, {6, 0, 0});
    // Differs from the speed of 5 that Make sets, so the other client must take it from the
    // message. The warp limit becomes 8 units, and the 6 units between the two stay inside it.
    s.agent.SetSpeed(4);
    net::NetWriter out;
    s.rubberbanding.Serialize(out);
    Runner& other = Make<Runner>(client, {0, 0, 0});
    net::NetReader in(out.Bytes());
    ASSERT_TRUE(other.rubberbanding.Deserialize(in, false));
    EXPECT_FLOAT_EQ(other.agent.speed(), 4);
    // A stopping distance of 0 makes the copy walk all the way to the server position.
    EXPECT_FLOAT_EQ(other.agent.stoppingDistance(), 0);
    EXPECT_TRUE(other.agent.hasPath());
    EXPECT_LT(Distance(other.agent.destination(), {6, 0, 0}), 0.05f);
    EXPECT_LT(Distance(other.agent.position(), {0, 0, 0}), 0.05f) << "6 units at speed 4: no warp";
}

TEST_F(MovementTest, ServerPositionOffTheLocalMeshIsLoggedAndIgnored) {
    Runner& s = Make<Runner>(server, {0, 0, 0});
    s.agent.Warp({500, 0, 500});  // off the mesh: kept as given
    net::NetWriter out;
    s.rubberbanding.Serialize(out);
    Runner& other = Make<Runner>(client, {0, 0, 0});
    net::NetReader in(out.Bytes());
    // The message itself is well formed, so reading it succeeds. Only applying the position is
    // skipped: the ground ends at 60 units, and neither a warp nor a path can lead to 500.
    ASSERT_TRUE(other.rubberbanding.Deserialize(in, false));
    EXPECT_TRUE(logs.Contains("dungeon instance"));
    EXPECT_FALSE(other.agent.hasPath());
    EXPECT_LT(Distance(other.agent.position(), {0, 0, 0}), 0.05f);
}

TEST_F(MovementTest, ResetMovementTargetsTheOwnerWithTheServerPosition) {
    Runner& s = Make<Runner>(server, {3, 0, 4});
    s.ResetMovement();
    ASSERT_EQ(calls.seen.size(), 1u);
    EXPECT_TRUE(calls.seen[0].Is<&Runner::TargetResetMovement>());
    EXPECT_EQ(calls.seen[0].kind, CallKind::Target);
    EXPECT_LT(Distance(calls.seen[0].position, {3, 0, 4}), 0.05f);
    // The target call reaches the owner alone; the mark gets the position out to the other
    // clients.
    EXPECT_TRUE(s.rubberbanding.IsDirty());

    // Three units off is far inside the rubber band limit of 10, so a normal update would leave
    // the owner where it is. The reset must move it all the same and drop its path.
    Runner& owner = Make<Runner>(client, {6, 0, 4});
    ASSERT_TRUE(owner.agent.SetDestination({20, 0, 4}));
    {
        GameWorld::ReceivedCallScope scope(client.world);
        owner.TargetResetMovement(calls.seen[0].position);
    }
    EXPECT_FALSE(owner.agent.hasPath());
    EXPECT_LT(Distance(owner.agent.position(), {3, 0, 4}), 0.05f);
}

TEST_F(MovementTest, RubberbandingRejectsTruncatedState) {
    Runner& s = Make<Runner>(server, {0, 0, 0});
    net::NetWriter out;
    s.rubberbanding.Serialize(out);
    // A position of 12 bytes and a speed of 4, with no path flag as in the other component.
    EXPECT_EQ(out.Bytes().size(), 16u) << "3 floats and a speed";
    Runner& other = Make<Runner>(client, {30, 0, 0});
    // The position is complete and just the last byte of the speed is cut off, so a reader that
    // applies fields as they come would already have acted.
    net::NetReader in(out.Bytes().first(15));
    EXPECT_FALSE(other.rubberbanding.Deserialize(in, false));
    EXPECT_FALSE(other.agent.hasPath());
}

// ---- NetworkName and the path-finding budget ----

TEST_F(MovementTest, NameTravelsWithTheInitialState) {
    Walker& w = Make<Walker>(server, {0, 0, 0});
    w.SetName("Grey Wolf");
    net::NetWriter out;
    WriteNetworkName(w, out);
    Walker& copy = Make<Walker>(client, {0, 0, 0});
    net::NetReader in(out.Bytes());
    ASSERT_TRUE(ReadNetworkName(copy, in));
    EXPECT_EQ(copy.name(), "Grey Wolf");
    // Another name than the one in the message, so a cut read that still wrote something would be
    // noticed.
    copy.SetName("kept");
    net::NetReader cut(out.Bytes().first(2));
    EXPECT_FALSE(ReadNetworkName(copy, cut));
    EXPECT_EQ(copy.name(), "kept");
}

TEST_F(MovementTest, ThePathfindingBudgetBoundsWhatTheWorldsMeshSearchesAFrame) {
    NavMeshPathfindingIterationsPerFrame budget;
    EXPECT_EQ(budget.iterations, 100);
    budget.iterations = 1;
    // Passes the setting on to the mesh of this world and logs the new value. The mesh must be
    // loaded before this call, as the bare world at the end shows.
    budget.Apply(server.world);
    EXPECT_TRUE(logs.Contains("=> 1"));

    // One iteration a frame: a search across the ground goes on over as many frames as it needs
    // iterations, and ends with a path as long as the one a search without a budget finds (the sliced
    // search may keep a corner on the straight line that the other drops).
    nav::NavMesh& mesh = *server.world.navMesh();
    // From corner to corner of the ground, about 156 units, long enough that the search needs more
    // than one iteration.
    const Vector3 from{-55, 0, -55}, to{55, 0, 55};
    std::shared_ptr<nav::PathRequest> request = mesh.RequestPath(from, to);
    int frames = 0;
    // The cap ends the loop if the search never finishes, and the check after it then reports the
    // failure.
    while (!request->done() && frames < 10'000) {
        const int64_t before = request->iterations();
        mesh.UpdatePathRequests();
        ++frames;
        ASSERT_LE(request->iterations() - before, 1) << "frame " << frames;
    }
    ASSERT_TRUE(request->done());
    EXPECT_GT(request->iterations(), 1) << "a search this short shows no budget";
    // At no more than one iteration a frame, the search must have taken at least as many frames as
    // iterations.
    EXPECT_GE(frames, request->iterations());
    // This search runs to its end within the call and serves as the reference for the one spread
    // over frames.
    const nav::NavPath direct = mesh.FindPath(from, to);
    ASSERT_TRUE(direct.complete);
    EXPECT_TRUE(request->path().complete);
    ASSERT_FALSE(request->path().corners.empty());
    EXPECT_EQ(request->path().corners.front(), direct.corners.front());
    EXPECT_EQ(request->path().corners.back(), direct.corners.back());
    EXPECT_NEAR(request->path().Length(), direct.Length(), 1e-3f);

    // No navigation is loaded here, so this world has no mesh to set the budget on.
    test::ServerHarness bare;
    budget.Apply(bare.world);  // no mesh: logged, nothing else
    EXPECT_TRUE(logs.Contains("no navigation mesh"));
}

}  // namespace
}  // namespace dm
