// Deferred destruction: what is skipped, what goes with a parent, and what ends with an object.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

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
using Entries = std::vector<std::string>;

// Shared setup for the destruction tests. The world is built from the clock and the random source,
// so both have to be declared before it: members are initialised in declaration order.
class WorldDestroyTest : public testing::Test {
protected:
    // The world takes ownership; the returned reference is good only until a destroy pass deletes
    // the object. The parent is linked after Add, not before, because Add cuts any link made
    // outside the world.
    RecordingObject& Make(const std::string& name, RecordingObject* parent = nullptr) {
        auto* o = world.Add(std::make_unique<RecordingObject>(journal, name));
        if (parent) o->transform().SetParent(&parent->transform());
        return *o;
    }
    // Clearing the journal first means the result holds this frame's entries alone; "created"
    // entries from earlier Make calls are dropped as well.
    Entries Step(double dt = 0.01) {
        journal.clear();
        clock.Advance(dt);
        world.Frame();
        return journal;
    }

    ManualClock clock;
    Random random;
    World world{clock, random, WorldSettings{1e6, 10}};  // no fixed steps in these journals
    Journal journal;
    log::LogCapture logs;
};

// Three rows vary who destroys whom. A victim later in the order loses both its update and its
// late update; an earlier one has already updated and loses only the late update; an object that
// destroys itself finishes the update it is in. In each row the "destroyed" entry comes last,
// after the late updates of the two survivors.
TEST_F(WorldDestroyTest, AnObjectDestroyedDuringUpdateIsSkippedForTheRestOfTheFrameAndDeletedAfterLateUpdate) {
    struct Case {
        const char* name;
        const char* destroyer;
        const char* victim;
        Entries expected;
    };
    const Case cases[] = {
        {"a later object", "a", "c",
         {"a.update", "b.update", "a.late", "b.late", "c.destroyed"}},
        {"an earlier object", "c", "a",
         {"a.update", "b.update", "c.update", "b.late", "c.late", "a.destroyed"}},
        {"itself", "b", "b",
         {"a.update", "b.update", "c.update", "a.late", "c.late", "b.destroyed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one world. Without this the two survivors of the previous row would stay,
        // and both the journal and the count of 2 would be wrong.
        world.Clear();
        RecordingObject& a = Make("a");
        RecordingObject& b = Make("b");
        RecordingObject& cc = Make("c");
        // Uses up the "begin" entries, so the expected lists need hold only updates, late updates
        // and the destruction.
        Step();
        RecordingObject* byName[] = {&a, &b, &cc};
        // The first letter gives the index: "c" minus 'a' is 2, which picks cc.
        RecordingObject& destroyer = *byName[c.destroyer[0] - 'a'];
        // The id is kept by value because the victim's reference dangles once the frame has
        // deleted it, while the checks below still need something to look up.
        ObjectId victim = byName[c.victim[0] - 'a']->id();
        bool done = false;  // once: the destroyer may be the victim and gone after this frame
        destroyer.onUpdate = [&, victim] {
            if (std::exchange(done, true)) return;
            EXPECT_TRUE(world.Destroy(victim));
            EXPECT_EQ(world.Find(victim), nullptr);  // gone for the game at once
            EXPECT_FALSE(world.Destroy(victim));     // and only once
        };
        EXPECT_EQ(Step(), c.expected);
        EXPECT_EQ(world.Find(victim), nullptr);
        EXPECT_EQ(world.Count(), 2u);
        // One more frame shows that the victim leaves no trace later: the other two run, and no
        // entry carries its name.
        Entries after = Step();
        EXPECT_TRUE(EntriesOf(after, std::string(c.victim) + ".").empty());
    }
}

// Only the mount is named in the Destroy call; rider, saddlebag and lantern go because they hang
// below it. The order is depth first: the lantern, a child of the rider, comes before the
// saddlebag, the rider's sibling.
TEST_F(WorldDestroyTest, DestroyingAParentTakesItsWholeSubtreeParentsFirst) {
    RecordingObject& root = Make("root");
    RecordingObject& mount = Make("mount");
    RecordingObject& rider = Make("rider", &mount);
    RecordingObject& saddlebag = Make("saddlebag", &mount);
    RecordingObject& lantern = Make("lantern", &rider);
    RecordingObject& bystander = Make("bystander");
    root.onUpdate = [&] { world.Destroy(mount.id()); };
    // Read before the frame, since afterwards the four references point at deleted objects.
    ObjectId ids[] = {mount.id(), rider.id(), saddlebag.id(), lantern.id()};
    Step();
    // The callback reads the id through the mount reference. The mount is deleted by now and the
    // root lives on, so a further frame would touch freed memory.
    root.onUpdate = nullptr;

    for (ObjectId id : ids) EXPECT_EQ(world.Find(id), nullptr);
    EXPECT_EQ(world.Find(bystander.id()), &bystander);
    Entries destroyed;
    for (const auto& e : journal)
        if (e.find(".destroyed") != std::string::npos) destroyed.push_back(e);
    EXPECT_EQ(destroyed,
              (Entries{"mount.destroyed", "rider.destroyed", "lantern.destroyed", "saddlebag.destroyed"}));
    // The root and the bystander are what remains.
    EXPECT_EQ(world.Count(), 2u);
}

// Both flags start false, so a callback that never runs fails the test too. The parent's callback
// comes first and still counts one child; the child's comes second and still reaches its parent,
// so no object of the subtree may be deleted or unlinked until the callbacks of both have run.
TEST_F(WorldDestroyTest, OnDestroyedSeesItsParentAndChildrenStillInPlace) {
    RecordingObject& parent = Make("parent");
    RecordingObject& child = Make("child", &parent);
    bool childSawParent = false, parentSawChild = false;
    child.onDestroyed = [&] { childSawParent = child.transform().parent() == &parent.transform(); };
    parent.onDestroyed = [&] { parentSawChild = parent.transform().children().size() == 1; };
    world.Destroy(parent.id());
    Step();
    EXPECT_TRUE(childSawParent);
    EXPECT_TRUE(parentSawChild);
}

TEST_F(WorldDestroyTest, ObjectsDestroyedFromOnDestroyedGoInTheSamePass) {
    RecordingObject& owner = Make("owner");
    RecordingObject& pet = Make("pet");
    owner.onDestroyed = [&] { world.Destroy(pet.id()); };
    world.Destroy(owner.id());
    Entries frame = Step();
    // The pet was alive when the frame ran, so it ran; the owner's end takes it in the same pass.
    EXPECT_EQ(frame, (Entries{"pet.begin", "pet.update", "pet.late", "owner.destroyed", "pet.destroyed"}));
    EXPECT_EQ(world.Count(), 0u);
}

// The first step lets the object begin and run normally, so the missing update in the second frame
// can only come from the Destroy call between them.
TEST_F(WorldDestroyTest, DestroyingBetweenFramesSkipsTheNextFrameEntirely) {
    RecordingObject& a = Make("a");
    Step();
    world.Destroy(a.id());
    EXPECT_EQ(Step(0.02), Entries{"a.destroyed"});
}

// OnDestroyed runs even though OnBegin never did, so an object's cleanup can't rely on anything
// its OnBegin would have set up.
TEST_F(WorldDestroyTest, AnObjectDestroyedBeforeItsFirstFrameNeverBegins) {
    RecordingObject& early = Make("early");
    world.Destroy(early.id());
    EXPECT_EQ(Step(), Entries{"early.destroyed"});
}

// The timer owned by the surviving object is the control: it has the same 0.05 delay as the owned
// one-shot, so its single call proves that the time really passed.
TEST_F(WorldDestroyTest, TimersOwnedByADestroyedObjectNeverFire) {
    RecordingObject& owner = Make("owner");
    RecordingObject& other = Make("other");
    int ownedCalls = 0, freeCalls = 0, repeatingCalls = 0;
    world.After(0.05, [&] { ++ownedCalls; }, &owner);
    world.Every(0.01, 0.01, [&] { ++repeatingCalls; }, &owner);
    world.After(0.05, [&] { ++freeCalls; }, &other);
    Step(0.01);
    EXPECT_EQ(repeatingCalls, 1);

    // Destroyed between frames: the next frame runs its timers before the destroy pass deletes the
    // object, and they must not fire even so.
    world.Destroy(owner.id());
    EXPECT_EQ(world.After(1, [&] { ++ownedCalls; }, &owner), 0u);  // a destroyed owner schedules nothing
    // The clock goes from 0.01 to 0.11 and then 0.21, past the 0.05 delay and many periods of the
    // repeating timer.
    Step(0.1);
    Step(0.1);
    EXPECT_EQ(ownedCalls, 0);
    EXPECT_EQ(repeatingCalls, 1);
    EXPECT_EQ(freeCalls, 1);
    // The free timer is spent and the owner's are dropped, the repeating one included, which would
    // otherwise stay pending for good.
    EXPECT_EQ(world.timers().Pending(), 0u);
}

// Each round deletes its object before the next is made, the situation in which a freed id could
// come back. The insert reports false for a duplicate.
TEST_F(WorldDestroyTest, IdsAreNeverReused) {
    std::set<ObjectId> seen;
    for (int round = 0; round < 5; ++round) {
        RecordingObject& o = Make("o");
        EXPECT_NE(o.id(), kNoObject);
        EXPECT_TRUE(seen.insert(o.id()).second);
        world.Destroy(o.id());
        Step();
    }
}

TEST_F(WorldDestroyTest, ManyDestroyedObjectsLeaveTheSurvivorsUpdatingInOrder) {
    // Destroying most of a large list closes its holes; the survivors keep their order.
    std::vector<RecordingObject*> objects;
    for (int i = 0; i < 40; ++i) objects.push_back(&Make("o" + std::to_string(i)));
    Step();
    // Multiples of 5 survive, 8 of the 40. The other 32 pointers dangle after the next step and
    // must not be used again.
    for (int i = 0; i < 40; ++i)
        if (i % 5 != 0) world.Destroy(objects[i]->id());
    Step();
    // The frame that ran the destroy pass is not the one checked; this later one goes over the
    // list after the removals.
    Entries frame = Step();
    Entries updates;
    for (const auto& e : frame)
        if (e.find(".update") != std::string::npos) updates.push_back(e);
    EXPECT_EQ(updates, (Entries{"o0.update", "o5.update", "o10.update", "o15.update", "o20.update", "o25.update",
                                "o30.update", "o35.update"}));
}

// Outside a frame Clear doesn't wait for the next one: the callbacks have run and the look-ups are
// empty as soon as it returns. The child b follows its parent a, then comes c.
TEST_F(WorldDestroyTest, ClearDestroysEverythingAtOnceWithOnDestroyed) {
    RecordingObject& a = Make("a");
    Make("b", &a);
    Make("c");
    journal.clear();
    world.Clear();
    EXPECT_EQ(journal, (Entries{"a.destroyed", "b.destroyed", "c.destroyed"}));
    EXPECT_EQ(world.Count(), 0u);
    EXPECT_EQ(world.FindByName("a"), nullptr);
    EXPECT_TRUE(Step().empty());
}

// Clear is re-entered while it is destroying the host. The inner call must return without starting
// a second pass, or the guest would be destroyed inside the host's callback and its entry would
// come after the latecomer's in a different nesting.
TEST_F(WorldDestroyTest, ClearCalledFromOnDestroyedLeavesTheWorkToThePassUnderWay) {
    RecordingObject& host = Make("host");
    Make("guest");
    host.onDestroyed = [&] {
        Make("latecomer");
        world.Clear();  // marks the latecomer; the pass already running destroys it after the guest
    };
    journal.clear();
    world.Clear();
    EXPECT_EQ(journal, (Entries{"host.destroyed", "latecomer.created", "guest.destroyed", "latecomer.destroyed"}));
    EXPECT_EQ(world.Count(), 0u);
    EXPECT_TRUE(Step().empty());
}

// Here the objects die with the world itself, not through Destroy or Clear. A destructor that asks
// the world for another object at that point must get null, not a pointer to something that may
// already be deleted.
TEST_F(WorldDestroyTest, AnObjectDeletedWithItsWorldFindsNothingThere) {
    struct Lookout : WorldObject {
        World* world = nullptr;
        ObjectId other = kNoObject;
        bool* sawOther = nullptr;
        ~Lookout() override { *sawOther = world->Find(other) != nullptr; }
    };
    // Starts true, so the test passes only if the destructor ran and wrote false. It sits outside
    // the block because it has to outlive the world.
    bool sawOther = true;
    {
        // Declared before the world, so it is destroyed after it.
        ManualClock ownClock;
        World doomedWorld(ownClock, random);
        auto* lookout = doomedWorld.Add(std::make_unique<Lookout>());
        lookout->world = &doomedWorld;
        lookout->sawOther = &sawOther;
        lookout->other = doomedWorld.Add(std::make_unique<WorldObject>("other"))->id();
        auto* child = doomedWorld.Add(std::make_unique<WorldObject>("child"));
        child->transform().SetParent(&lookout->transform());
    }
    EXPECT_FALSE(sawOther);
}

TEST_F(WorldDestroyTest, ClearDuringAFrameFinishesInItsDestroyPass) {
    RecordingObject& a = Make("a");
    Make("b");
    Step();
    // The object's own update is still running when Clear is called, so deleting it on the spot
    // would pull the callback from under itself. The frame skips b's update and both late updates,
    // then destroys the two at its end.
    a.onUpdate = [&] { world.Clear(); };
    EXPECT_EQ(Step(), (Entries{"a.update", "a.destroyed", "b.destroyed"}));
}

}  // namespace
}  // namespace dm
