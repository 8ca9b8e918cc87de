// The fixed-step accumulator, its cap after a stall, and the fixed-step handlers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"

namespace dm {
namespace {

// Runs a world on a clock that moves only when a test advances it, so the number of steps due is
// known exactly. The clock and the random source are declared before the world that uses them, and
// so are destroyed after it.
class FixedStepTest : public testing::Test {
protected:
    // Runs a frame `dt` after the previous one; returns the fixed steps it ran.
    int Frame(double dt) {
        // The world counts steps over its whole life, so one frame's share is the difference
        // between the counts after and before it.
        uint64_t before = world.FixedStepCount();
        clock.Advance(dt);
        world.Frame();
        return static_cast<int>(world.FixedStepCount() - before);
    }

    ManualClock clock{100.0};  // fixed steps count from the world's creation, not from clock zero
    Random random;
    World world{clock, random};
    log::LogCapture logs;
};

TEST_F(FixedStepTest, StepsDueFromElapsedClockTimeAndTheRemainderCarriesOver) {
    struct Case {
        const char* name;
        std::vector<double> frames;
        int steps;             // over all frames
        double carried;        // accumulator after the last frame
    };
    // 0.05 s holds two steps of 0.02 s and leaves 0.01 s. Sixty frames of 1/60 s make one second
    // and so 50 steps. The sums of doubles are not exact, and these cases make sure that rounding
    // neither loses a step nor adds one.
    const Case cases[] = {
        {"0.05 s gives two steps and carries 0.01", {0.05}, 2, 0.01},
        {"exactly one step", {0.02}, 1, 0},
        {"just short of a step", {0.019}, 0, 0.019},
        {"short frames add up", {0.015, 0.015}, 1, 0.01},
        {"sixty frames a second", std::vector<double>(60, 1.0 / 60), 50, 0},
        {"steps of 0.02 summed in doubles still count each one", std::vector<double>(100, 0.02), 100, 0},
        {"no time passed", {0.0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts away from zero: a world that measured from zero would find 7.3 s of steps due in
        // its first frame.
        ManualClock caseClock{7.3};
        World caseWorld{caseClock, random};
        uint64_t steps = 0;
        for (double dt : c.frames) {
            caseClock.Advance(dt);
            caseWorld.Frame();
        }
        steps = caseWorld.FixedStepCount();
        EXPECT_EQ(steps, static_cast<uint64_t>(c.steps));
        EXPECT_NEAR(caseWorld.FixedAccumulator(), c.carried, 1e-9);
        // A whole step left in the accumulator would mean that a step due was not run.
        EXPECT_LT(caseWorld.FixedAccumulator(), 0.02);
    }
    EXPECT_EQ(logs.Count(spdlog::level::warn), 0u);
}

TEST_F(FixedStepTest, AStallRunsAtMostTheCapAndDropsTheRestWithOneWarning) {
    struct Case {
        double stall;
        int ran;
        uint64_t dropped;
        double carried;
    };
    // Of the 0.25 s stall 12 steps are due: 10 run, 2 are dropped and 0.01 s is carried on. After
    // 5.005 s 250 are due, of which 240 are dropped, and 0.005 s remains.
    const Case cases[] = {
        {0.2, 10, 0, 0},        // exactly the cap: nothing dropped
        {0.21, 10, 0, 0.01},    // the cap and a remainder below one step
        {0.25, 10, 2, 0.01},    // two steps over the cap
        {5.005, 10, 240, 0.005} // a long pause: the phase is kept, the backlog is not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stall of " << c.stall << " s");
        ManualClock caseClock;
        World caseWorld{caseClock, random};
        logs.Clear();
        caseClock.Advance(c.stall);
        caseWorld.Frame();
        EXPECT_EQ(caseWorld.FixedStepCount(), static_cast<uint64_t>(c.ran));
        EXPECT_EQ(caseWorld.DroppedFixedSteps(), c.dropped);
        EXPECT_NEAR(caseWorld.FixedAccumulator(), c.carried, 1e-9);
        // One warning for the whole stall, however many steps it dropped.
        EXPECT_EQ(logs.Count(spdlog::level::warn), c.dropped ? 1u : 0u);

        // The next ordinary frame is ordinary again.
        logs.Clear();
        // Just one step follows, which shows that dropped steps are not caught up later.
        caseClock.Advance(0.02);
        caseWorld.Frame();
        EXPECT_EQ(caseWorld.FixedStepCount(), static_cast<uint64_t>(c.ran + 1));
        EXPECT_EQ(logs.Count(spdlog::level::warn), 0u);
    }
}

TEST_F(FixedStepTest, TheCapComesFromTheSettings) {
    ManualClock caseClock;
    // With a step of 0.1 s and a cap of 3, one second makes 10 steps due: 3 run and 7 are dropped.
    World capped{caseClock, random, WorldSettings{0.1, 3}};
    caseClock.Advance(1.0);
    capped.Frame();
    EXPECT_EQ(capped.FixedStepCount(), 3u);
    EXPECT_EQ(capped.DroppedFixedSteps(), 7u);
}

TEST_F(FixedStepTest, HandlersRunInOrderEachStepBeforeTheObjectsWithTheStepLength) {
    std::vector<std::string> calls;
    struct Fixed : WorldObject {
        std::vector<std::string>* calls;
        void FixedUpdate(double dt) override { calls->push_back("object " + std::to_string(dt)); }
    };
    auto object = std::make_unique<Fixed>();
    // Set before the object moves into the world, because the first fixed step already writes
    // through this pointer.
    object->calls = &calls;
    world.Add(std::move(object));
    world.AddFixedStepHandler([&](double dt) { calls.push_back("physics " + std::to_string(dt)); });
    world.AddFixedStepHandler([&](double) { calls.push_back("second"); });
    EXPECT_EQ(Frame(0.04), 2);
    // std::to_string prints six decimals, so a step of 0.02 reads "0.020000". Each step runs all
    // handlers and then the object before the next step starts.
    const std::vector<std::string> expected = {"physics 0.020000", "second", "object 0.020000",
                                               "physics 0.020000", "second", "object 0.020000"};
    EXPECT_EQ(calls, expected);
}

TEST_F(FixedStepTest, HandlersAddedOrRemovedDuringAStepTakeEffectFromTheNextStep) {
    std::vector<std::string> calls;
    // Captured by reference and filled in after the first handler is registered; the handler reads
    // it only once a step runs.
    FixedStepHandlerId second = 0;
    bool added = false;
    FixedStepHandlerId first = world.AddFixedStepHandler([&](double) {
        calls.push_back("first");
        if (!added) {
            added = true;
            world.AddFixedStepHandler([&](double) { calls.push_back("late"); });
            world.RemoveFixedStepHandler(second);
        }
    });
    second = world.AddFixedStepHandler([&](double) { calls.push_back("second"); });
    EXPECT_EQ(Frame(0.04), 2);
    // "second" never shows up: a handler removed in the middle of a step is skipped in that same
    // step if its turn has not come yet. "late", added during the first step, waits for the
    // second.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));

    calls.clear();
    world.RemoveFixedStepHandler(first);
    Frame(0.02);
    EXPECT_EQ(calls, std::vector<std::string>{"late"});
}

TEST_F(FixedStepTest, ObjectsThatHaveNotBegunOrAreInactiveRunNoFixedStep) {
    int steps = 0;
    struct Fixed : WorldObject {
        int* steps;
        void FixedUpdate(double) override { ++*steps; }
    };
    auto made = std::make_unique<Fixed>();
    made->steps = &steps;
    // The world takes ownership and Add returns a plain pointer, which stays usable while the
    // object is in the world.
    Fixed* fixed = world.Add(std::move(made));
    // Switched off before the first frame, so the object has not begun when the first two steps
    // pass.
    fixed->SetActive(false);
    Frame(0.04);
    EXPECT_EQ(steps, 0);
    fixed->SetActive(true);
    Frame(0.04);
    // Only the two steps of this frame count; those that passed while the object was inactive are
    // not made up for.
    EXPECT_EQ(steps, 2);
}

}  // namespace
}  // namespace dm
