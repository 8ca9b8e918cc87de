// The order of one frame and the lifecycle calls around it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "recording_object.h"

namespace dm {
namespace {

using test::EntriesOf;
using test::Journal;
using test::RecordingObject;
using test::RecordingPrototype;
using Entries = std::vector<std::string>;

// Unlike the destruction tests, this world has default settings, so fixed steps do appear: one
// falls due for every 0.02 seconds of clock time. A step of 0.01 from the start therefore records
// none, and the next 0.01 records one.
class WorldFrameTest : public testing::Test {
protected:
    RecordingObject& Make(const std::string& name) {
        return *world.Add(std::make_unique<RecordingObject>(journal, name));
    }
    // Runs one frame `dt` seconds after the previous one and returns what it recorded.
    Entries Step(double dt) {
        journal.clear();
        clock.Advance(dt);
        world.Frame();
        return journal;
    }

    ManualClock clock;
    Random random;
    World world{clock, random};
    Journal journal;
    log::LogCapture logs;
};

// One frame is made to pass through every stage. The object b still gets its fixed step because a
// destroys it only later, during the updates; from then on it has no update or late update, just
// the "destroyed" entry at the end.
TEST_F(WorldFrameTest, AFrameRunsTimersFixedStepsUpdatesLateUpdatesThenTheDestroyPass) {
    RecordingObject& a = Make("a");
    RecordingObject& b = Make("b");
    // Handlers run ahead of the objects' own fixed steps, as "handler" before "a.fixed" shows
    // below.
    world.AddFixedStepHandler([&](double) { journal.push_back("handler"); });
    Step(0.01);  // a and b begin, update, late-update; no fixed step is due yet

    // A delay of zero doesn't call back at once: the timer was set between frames and fires at the
    // start of the next one.
    world.After(0.0, [&] { journal.push_back("timer"); });
    a.onUpdate = [&] { world.Destroy(b.id()); };  // b is destroyed by a, before b's turn
    Entries frame = Step(0.01);                    // 0.02 since the start: one fixed step
    const Entries expected = {"timer",  "handler", "a.fixed", "b.fixed",    "a.update",
                              "a.late", "b.destroyed"};
    EXPECT_EQ(frame, expected);
}

TEST_F(WorldFrameTest, ObjectsUpdateInTheOrderTheyJoined) {
    // The names are deliberately out of alphabetical order, so an update order sorted by name
    // would fail.
    for (const char* name : {"c", "a", "b"}) Make(name);
    Entries frame = Step(0.01);
    const Entries updates = {"c.update", "a.update", "b.update"};
    Entries seen;
    for (const auto& e : frame)
        if (e.find(".update") != std::string::npos) seen.push_back(e);
    EXPECT_EQ(seen, updates);
}

// Creation is recorded by Add itself, before a frame has run; begin waits for the first frame. A
// step of 0.02 makes a fixed step due in that same frame, which shows that begin comes ahead of
// it.
TEST_F(WorldFrameTest, OnBeginRunsOnceBeforeTheFirstFixedStepAndUpdate) {
    Make("a");
    EXPECT_EQ(journal, Entries{"a.created"});
    Entries first = Step(0.02);
    const Entries expected = {"a.begin", "a.fixed", "a.update", "a.late"};
    EXPECT_EQ(first, expected);
    for (int i = 0; i < 3; ++i) {
        Entries later = Step(0.02);
        EXPECT_EQ(later, (Entries{"a.fixed", "a.update", "a.late"}));
    }
}

TEST_F(WorldFrameTest, ObjectsCreatedDuringAFrameStartOnTheNextFrame) {
    RecordingPrototype spawnling(journal, "spawnling");
    RecordingObject& spawner = Make("spawner");
    WorldObject* spawned = nullptr;
    spawner.onUpdate = [&] {
        // The guard keeps the spawner from making another object in each later update, which would
        // add entries to the second frame.
        if (!spawned) spawned = world.Instantiate(spawnling, {1, 0, 1});
    };
    Entries creating = Step(0.01);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(world.Find(spawned->id()), spawned);  // it exists and can be found at once
    // Creation is the sole entry: the new object gets neither begin nor a late update in the frame
    // that made it, although the late updates were still to come.
    EXPECT_EQ(EntriesOf(creating, "spawnling."), Entries{"spawnling.created"});

    Entries next = Step(0.01);  // 0.02 s since the start: this frame also runs a fixed step
    EXPECT_EQ(EntriesOf(next, "spawnling."),
              (Entries{"spawnling.begin", "spawnling.fixed", "spawnling.update", "spawnling.late"}));
}

// Timers run before the updates, so the new object would be in time for this frame's update pass.
// It must wait all the same, so that the start of an object doesn't depend on which stage created
// it.
TEST_F(WorldFrameTest, ObjectsCreatedByATimerStartOnTheNextFrame) {
    RecordingPrototype spawnling(journal, "spawnling");
    world.After(0.01, [&] { world.Instantiate(spawnling, {}); });
    Entries creating = Step(0.01);
    EXPECT_EQ(creating, Entries{"spawnling.created"});
    EXPECT_EQ(Step(0.01), (Entries{"spawnling.begin", "spawnling.fixed", "spawnling.update", "spawnling.late"}));
}

// An object runs only if it and its parent are active. With the parent off and the child on, the
// child keeps its own flag, so activeSelf is true while activeInHierarchy is false, and it runs
// again once the parent is switched back on.
TEST_F(WorldFrameTest, InactiveObjectsAndTheirSubtreesAreNotUpdated) {
    RecordingObject& parent = Make("parent");
    RecordingObject& child = Make("child");
    Make("loner");
    child.transform().SetParent(&parent.transform());
    // Gets the "begin" entries out of the way, so that the loner records exactly three entries in
    // each row below.
    Step(0.01);

    struct Case {
        bool parentActive, childActive;
        bool childRuns;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "parent " << c.parentActive << ", child " << c.childActive);
        parent.SetActive(c.parentActive);
        child.SetActive(c.childActive);
        EXPECT_EQ(child.activeInHierarchy(), c.childRuns);
        EXPECT_EQ(child.activeSelf(), c.childActive);
        Entries frame = Step(0.02);
        EXPECT_EQ(!EntriesOf(frame, "parent.").empty(), c.parentActive);
        EXPECT_EQ(!EntriesOf(frame, "child.").empty(), c.childRuns);
        // The loner is the control: it has no parent, so no row may affect it.
        EXPECT_EQ(EntriesOf(frame, "loner.").size(), 3u);  // fixed, update, late
    }
}

// Begin is tied to the first active frame, not to creation, and happens once: switching off and on
// again doesn't repeat it. Fixed steps missed while inactive are not made up either, as the frame
// after two sleeping ones holds a single "fixed".
TEST_F(WorldFrameTest, AnObjectBornInactiveBeginsInTheFirstFrameItIsActive) {
    RecordingObject& sleeper = Make("sleeper");
    sleeper.SetActive(false);
    EXPECT_TRUE(Step(0.02).empty());
    EXPECT_TRUE(Step(0.02).empty());
    EXPECT_FALSE(sleeper.HasBegun());
    sleeper.SetActive(true);
    EXPECT_EQ(Step(0.02), (Entries{"sleeper.begin", "sleeper.fixed", "sleeper.update", "sleeper.late"}));
    sleeper.SetActive(false);
    Step(0.02);
    sleeper.SetActive(true);
    EXPECT_EQ(Step(0.02), (Entries{"sleeper.fixed", "sleeper.update", "sleeper.late"}));  // no second begin
}

// The active flag is checked again before each call, not once per frame: a joined first, so its
// update switches b off before b's turn, and b loses its update and late update.
TEST_F(WorldFrameTest, DeactivatingDuringUpdateStopsTheRestOfTheFrame) {
    RecordingObject& a = Make("a");
    RecordingObject& b = Make("b");
    Step(0.01);
    a.onUpdate = [&] { b.SetActive(false); };
    Entries frame = Step(0.01);
    EXPECT_EQ(EntriesOf(frame, "b."), Entries{"b.fixed"});  // the fixed step came before a's update
}

// The flag can be changed between frames and counts from the next one on; the fixed step is
// recorded either way.
TEST_F(WorldFrameTest, WantsUpdateFalseSkipsUpdateAndLateUpdateButNotFixedSteps) {
    RecordingObject& idle = Make("idle");
    Step(0.01);
    idle.wantsUpdate = false;
    EXPECT_EQ(Step(0.02), Entries{"idle.fixed"});
    idle.wantsUpdate = true;
    EXPECT_EQ(Step(0.02), (Entries{"idle.fixed", "idle.update", "idle.late"}));
}

// The clock reads 0.5, 0.75, 0.6 and 0.7 at the four frames. The step back gives 0 rather than a
// negative time, yet 0.6 becomes the new starting point, so the last frame covers 0.1; measured
// from 0.75 it would have covered nothing.
TEST_F(WorldFrameTest, UpdateReceivesTheClockTimeSinceThePreviousFrame) {
    struct Timed : WorldObject {
        std::vector<double> dts;
        void Update(double dt) override { dts.push_back(dt); }
    };
    auto* timed = world.Add(std::make_unique<Timed>());
    clock.Advance(0.5);
    world.Frame();
    clock.Advance(0.25);
    world.Frame();
    clock.Set(0.6);  // the clock stepped back: the frame covers no time
    world.Frame();
    clock.Advance(0.1);
    world.Frame();
    ASSERT_EQ(timed->dts.size(), 4u);
    EXPECT_DOUBLE_EQ(timed->dts[0], 0.5);
    EXPECT_DOUBLE_EQ(timed->dts[1], 0.25);
    EXPECT_DOUBLE_EQ(timed->dts[2], 0.0);
    // 0.7 minus 0.6 is not exactly 0.1 in floating point, hence the tolerance.
    EXPECT_NEAR(timed->dts[3], 0.1, 1e-12);
    EXPECT_EQ(world.FrameCount(), 4u);
}

// Each update asks for another frame, so without the refusal this would recurse without end. The
// inner call runs no update and isn't counted; it only logs.
TEST_F(WorldFrameTest, AFrameStartedFromInsideAFrameIsRefused) {
    RecordingObject& a = Make("a");
    a.onUpdate = [&] { world.Frame(); };
    Entries frame = Step(0.01);
    EXPECT_EQ(EntriesOf(frame, "a.update").size(), 1u);
    EXPECT_EQ(world.FrameCount(), 1u);
    // Matches part of the log text, so rewording that message breaks the test.
    EXPECT_TRUE(logs.Contains("inside a frame"));
}

TEST_F(WorldFrameTest, TimersRunAtTheStartOfTheFrameInWhichTheyAreDue) {
    int calls = 0;
    world.Every(0.5, 0.5, [&] { ++calls; });
    // The clock reads 0.25, 0.5, 0.875 and 1.0. The timer is due at 0.5 and 1.0, so the third
    // frame is too early for the second call. These steps are exact binary fractions, so their
    // sums meet the due times exactly; with steps of 0.1, rounding could shift a call by a frame.
    const std::pair<double, int> frames[] = {{0.25, 0}, {0.25, 1}, {0.375, 1}, {0.125, 2}};
    for (auto [dt, expected] : frames) {
        Step(dt);
        EXPECT_EQ(calls, expected) << "at " << clock.Now();
    }
}

}  // namespace
}  // namespace dm
