/*
 * Drives Timers with made-up times, so due times are exact and no test waits on a clock. After and
 * Every take the current time first, then the delay, and the callback runs inside a later RunDue
 * whose time has reached the due time. Most callbacks append a name to a shared list, which shows
 * both how often and in what order they ran. Beyond plain timing, the tests cover changes made
 * while RunDue is working: cancelling, destroying an owner and adding timers from inside a
 * callback.
 */
#include "engine/core/timers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dm {
namespace {

class TimersTest : public testing::Test {
protected:
    // A callback that records `name` each time it runs.
    std::function<void()> Record(std::string name) {
        // The name is copied into the callback, but the list is reached through `this`, so the
        // callback must not run after the fixture is gone.
        return [this, name] { calls.push_back(name); };
    }
    int CallsOf(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name;
        return n;
    }

    Timers timers;
    std::vector<std::string> calls;
};

TEST_F(TimersTest, DelayedCallRunsOnceAtItsDueTime) {
    // Due at 10 + 5 = 15: a run at 14.999 is too early, a run at exactly 15 counts as due.
    timers.After(10, 5, Record("later"));
    EXPECT_EQ(timers.Pending(), 1u);
    timers.RunDue(14.999);
    EXPECT_EQ(CallsOf("later"), 0);
    timers.RunDue(15);
    EXPECT_EQ(CallsOf("later"), 1);
    EXPECT_EQ(timers.Pending(), 0u);
    timers.RunDue(100);
    EXPECT_EQ(CallsOf("later"), 1);
}

TEST_F(TimersTest, RepeatingCallRunsEveryIntervalAfterItsFirstDelay) {
    // Start 0, first delay 1, interval 2: due at 1, 3 and 5, so the steps at 2.9 and 4 add no
    // call.
    timers.Every(0, 1, 2, Record("tick"));
    struct Step {
        double now;
        int callsSoFar;
    };
    const Step steps[] = {{0.5, 0}, {1, 1}, {2.9, 1}, {3, 2}, {4, 2}, {5, 3}};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "at " << s.now);
        timers.RunDue(s.now);
        EXPECT_EQ(CallsOf("tick"), s.callsSoFar);
        // A repeating timer counts as one pending timer, however many calls lie ahead.
        EXPECT_EQ(timers.Pending(), 1u);
    }
}

TEST_F(TimersTest, RepeatingCallThatFellBehindRunsOnceAndThenKeepsItsInterval) {
    timers.Every(0, 1, 2, Record("tick"));
    timers.RunDue(20);  // nine intervals missed: one call, not a burst of ten
    EXPECT_EQ(CallsOf("tick"), 1);
    // The next call is counted from the late run, 20 + 2 = 22, and not from the old rhythm, which
    // would have made it due at 21.
    timers.RunDue(21.9);
    EXPECT_EQ(CallsOf("tick"), 1);
    timers.RunDue(22);
    EXPECT_EQ(CallsOf("tick"), 2);
}

TEST_F(TimersTest, RepeatingCallWithoutIntervalRunsOncePerRun) {
    // With interval 0 the timer is due again the moment it has run. It must wait for the next
    // RunDue even when the time has not moved, or a single run would never end.
    timers.Every(0, 0, 0, Record("frame"));
    timers.RunDue(0);
    timers.RunDue(0);
    timers.RunDue(0.25);
    EXPECT_EQ(CallsOf("frame"), 3);
}

TEST_F(TimersTest, CancelledTimersNeverRun) {
    TimerId once = timers.After(0, 1, Record("once"));
    TimerId repeating = timers.Every(0, 1, 1, Record("repeating"));
    timers.After(0, 1, Record("kept"));
    timers.Cancel(once);
    timers.Cancel(repeating);
    EXPECT_EQ(timers.Pending(), 1u);
    timers.RunDue(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
    timers.Cancel(once);  // cancelling twice, or after the end, changes nothing
    EXPECT_EQ(timers.Pending(), 0u);
}

TEST_F(TimersTest, RepeatingTimerCancelledFromInsideItsCallbackStops) {
    TimerId id = 0;
    int runs = 0;
    // The id is captured by reference because Every returns it only after the callback has been
    // made. It is set before the first RunDue, so the callback sees the real value.
    id = timers.Every(0, 1, 1, [&] {
        if (++runs == 2) timers.Cancel(id);
    });
    // Runs at 1 and 2; the second one cancels the timer while its own callback is executing, and
    // it must not be queued again afterwards.
    for (double t = 1; t <= 6; t += 1) timers.RunDue(t);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(timers.Pending(), 0u);
}

TEST_F(TimersTest, CallbackCancellingAnotherTimerDueInTheSameRunStopsIt) {
    TimerId victim = 0;
    // Both timers are due at 1 and this one was added first, so it runs first and can still stop
    // the other.
    timers.After(0, 1, [&] {
        calls.push_back("first");
        timers.Cancel(victim);
    });
    victim = timers.After(0, 1, Record("victim"));
    timers.RunDue(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(TimersTest, TimersOfADestroyedOwnerNeverRunAndAreNotPending) {
    auto owner = std::make_unique<TimerOwner>();
    timers.After(0, 1, Record("owned once"), owner.get());
    timers.Every(0, 1, 1, Record("owned repeating"), owner.get());
    timers.After(0, 1, Record("free"));
    timers.RunDue(1);
    EXPECT_EQ(calls.size(), 3u);

    timers.After(1, 1, Record("owned once"), owner.get());
    // The new one-shot due at 2 and the repeating timer; the two finished one-shots no longer
    // count.
    EXPECT_EQ(timers.Pending(), 2u);
    owner.reset();
    EXPECT_EQ(timers.Pending(), 0u);  // they ended with their owner, not at their due time
    for (double t = 2; t <= 5; t += 1) timers.RunDue(t);
    EXPECT_EQ(CallsOf("owned once"), 1);
    EXPECT_EQ(CallsOf("owned repeating"), 1);
}

TEST_F(TimersTest, OwnerDestroyedByAnEarlierCallbackOfTheSameRunStopsItsTimers) {
    auto owner = std::make_unique<TimerOwner>();
    // The owner dies in the middle of RunDue, when its timer is already due, so ownership has to
    // be checked right before each call and not once at the start of the run.
    timers.After(0, 1, [&] { owner.reset(); });
    timers.After(0, 1, Record("owned"), owner.get());
    timers.RunDue(1);
    EXPECT_EQ(CallsOf("owned"), 0);
}

TEST_F(TimersTest, CopyOfAnOwnerDoesNotKeepTheOriginalsTimersAlive) {
    auto original = std::make_unique<TimerOwner>();
    timers.After(0, 1, Record("original"), original.get());
    // A copy has a lifetime of its own: timers tied to the original end with the original, those
    // tied to the copy go on.
    TimerOwner copy = *original;
    timers.After(0, 1, Record("copy"), &copy);
    original.reset();
    timers.RunDue(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"copy"}));
}

TEST_F(TimersTest, EarlierDueFirstAndEqualDueTimesInInsertionOrder) {
    // All of the "at 10" timers are due at exactly 10, reached by different start times and delays.
    timers.After(0, 10, Record("a at 10"));
    timers.After(0, 12, Record("at 12"));
    timers.After(5, 5, Record("b at 10"));
    timers.Every(2, 8, 100, Record("c at 10"));
    timers.After(9, 0, Record("at 9"));
    timers.After(10, 0, Record("d at 10"));
    // One late run has to sort everything: due time decides first, then the order of adding. The
    // repeating timer is the fourth one added and takes its place among the one-shots; its
    // interval of 100 keeps it from coming up twice.
    timers.RunDue(12);
    EXPECT_EQ(calls, (std::vector<std::string>{"at 9", "a at 10", "b at 10", "c at 10", "d at 10", "at 12"}));
}

TEST_F(TimersTest, TimersAddedWhileRunningRunNowOnlyWhenAlreadyDue) {
    timers.After(0, 1, [&] {
        calls.push_back("outer");
        // Due at 1 + 0 = 1, the time of the run in progress, so it is picked up by that same run.
        // Its neighbour is due at 1.5 and stays pending.
        timers.After(1, 0, Record("due now"));
        timers.After(1, 0.5, Record("due later"));
    });
    timers.RunDue(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "due now"}));
    EXPECT_EQ(timers.Pending(), 1u);
    timers.RunDue(1.5);
    EXPECT_EQ(CallsOf("due later"), 1);
}

TEST_F(TimersTest, PendingCountsTimersThatWillStillRun) {
    EXPECT_EQ(timers.Pending(), 0u);
    timers.After(0, 1, Record("one shot"));
    TimerId repeating = timers.Every(0, 1, 1, Record("repeating"));
    timers.After(0, 3, Record("late"));
    EXPECT_EQ(timers.Pending(), 3u);
    timers.RunDue(1);
    EXPECT_EQ(timers.Pending(), 2u);  // the one-shot is done, the repeating one stays
    timers.Cancel(repeating);
    EXPECT_EQ(timers.Pending(), 1u);
    timers.RunDue(3);
    EXPECT_EQ(timers.Pending(), 0u);
}

}  // namespace
}  // namespace dm
