// Making objects, finding them by id, name and tag.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "recording_object.h"

namespace dm {
namespace {

using test::Journal;
using test::RecordingObject;
using test::RecordingPrototype;

// A prototype whose objects carry a name and tag of their own, or that fails to make any.
class FixedPrototype final : public Prototype {
public:
    FixedPrototype(std::string name, std::string objectName, std::string tag, bool fails = false)
        : name_(std::move(name)), objectName_(std::move(objectName)), tag_(std::move(tag)), fails_(fails) {}
    const std::string& Name() const override { return name_; }
    // Each call makes a new object and gives it to the caller. Null stands for a prototype that
    // fails, which Instantiate has to cope with.
    std::unique_ptr<WorldObject> Create() const override {
        if (fails_) return nullptr;
        return std::make_unique<WorldObject>(objectName_, tag_);
    }

private:
    std::string name_, objectName_, tag_;
    bool fails_;
};

class WorldObjectsTest : public testing::Test {
protected:
    // The world owns the object. The reference stays usable after Destroy, until a frame has run
    // its destroy pass.
    WorldObject& Add(const std::string& name, const std::string& tag = {}) {
        return *world.Add(std::make_unique<WorldObject>(name, tag));
    }

    ManualClock clock;
    Random random;
    World world{clock, random};
    Journal journal;
    log::LogCapture logs;
};

// The probe copies what it can see during OnCreated, and the test compares the copy with the
// finished object. A name, position, id or owner set only after the callback would show up as a
// default value in the copy.
TEST_F(WorldObjectsTest, InstantiatePlacesANamedObjectAndRunsOnCreatedWithEverythingSet) {
    RecordingPrototype skeleton(journal, "Skeleton");
    struct Seen {
        ObjectId id = kNoObject;
        std::string name;
        Vector3 position;
        World* world = nullptr;
    } seen;
    struct Probe : WorldObject {
        Seen* seen;
        // Runs inside Instantiate, before the caller has the pointer, so writing through a shared
        // struct is how the values get out.
        void OnCreated() override { *seen = {id(), name(), transform().position(), ownerWorld()}; }
    };
    struct ProbePrototype : Prototype {
        Seen* seen;
        std::string name = "Probe";
        const std::string& Name() const override { return name; }
        std::unique_ptr<WorldObject> Create() const override {
            // The probe is made without a name, so the "Probe" seen in OnCreated comes from the
            // prototype.
            auto p = std::make_unique<Probe>();
            p->seen = seen;
            return p;
        }
    } probe;
    // Has to be set before Instantiate: Create hands this pointer on to the object, and OnCreated
    // writes through it.
    probe.seen = &seen;

    WorldObject* made = world.Instantiate(probe, {4, 0, 2}, Quaternion::AngleAxis(90, Vector3::Up()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(seen.id, made->id());
    EXPECT_EQ(seen.name, "Probe");
    EXPECT_EQ(seen.position, (Vector3{4, 0, 2}));
    EXPECT_EQ(seen.world, &world);
    EXPECT_EQ(made->prototypeName(), "Probe");
    // Yaw is in degrees, like the angle given; the tolerance covers rounding on the way through
    // the quaternion.
    EXPECT_NEAR(made->transform().rotation().Yaw(), 90, 1e-3f);

    WorldObject* bones = world.Instantiate(skeleton, {});
    ASSERT_NE(bones, nullptr);
    EXPECT_EQ(bones->name(), "Skeleton");
    EXPECT_EQ(journal, std::vector<std::string>{"Skeleton.created"});
}

// The object's own name wins over the prototype's, while prototypeName still tells where it came
// from. The two strings differ so that a mix-up would show.
TEST_F(WorldObjectsTest, InstantiateKeepsANameAndTagThePrototypeGave) {
    FixedPrototype guard("TownGuard", "Captain Aldric", "Npc");
    WorldObject* made = world.Instantiate(guard, {});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Captain Aldric");
    EXPECT_EQ(made->tag(), "Npc");
    EXPECT_EQ(made->prototypeName(), "TownGuard");
    EXPECT_EQ(world.FindWithTag("Npc"), made);
}

// The pose passed in is a world pose, even with a parent. The mount stands at (10, 0, 0) turned by
// 90 degrees, so a rider placed at (10, 1, 0) with the same turn ends up 1 above it locally with
// no turn of its own. Were the pose taken as local, the local height would still be 1 but the
// local yaw would be 90.
TEST_F(WorldObjectsTest, InstantiateUnderAParentTakesTheWorldPoseGiven) {
    WorldObject& mount = Add("mount");
    mount.transform().SetPositionAndRotation({10, 0, 0}, Quaternion::AngleAxis(90, Vector3::Up()));
    FixedPrototype rider("Rider", "", "");
    WorldObject* made = world.Instantiate(rider, {10, 1, 0}, Quaternion::AngleAxis(90, Vector3::Up()), mount.id());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &mount.transform());
    EXPECT_NEAR(made->transform().localPosition().y, 1, 1e-5f);
    EXPECT_NEAR(made->transform().localRotation().Yaw(), 0, 1e-3f);

    // Moving the mount from 10 to 20 carries the rider along, which shows that the link is live
    // and not just a stored pointer.
    mount.transform().SetPosition({20, 0, 0});
    EXPECT_NEAR(made->transform().position().x, 20, 1e-4f);
}

TEST_F(WorldObjectsTest, InstantiateWithAParentThatIsGoneMakesARootAndSaysSo) {
    WorldObject& doomed = Add("doomed");
    ObjectId gone = doomed.id();
    world.Destroy(gone);
    FixedPrototype rider("Rider", "", "");
    // Two ways for a parent to be missing: one destroyed but not yet deleted, as no frame has run,
    // and an id that this world has not given out.
    for (ObjectId parent : {gone, ObjectId{9999}}) {
        // Without this the message from the first round would satisfy the check in the second.
        logs.Clear();
        WorldObject* made = world.Instantiate(rider, {1, 2, 3}, {}, parent);
        ASSERT_NE(made, nullptr);
        // A missing parent doesn't make the call fail: the object is still created, at the world
        // position asked for.
        EXPECT_EQ(made->transform().parent(), nullptr);
        EXPECT_EQ(made->transform().position(), (Vector3{1, 2, 3}));
        EXPECT_TRUE(logs.Contains("placed as a root"));
    }
}

// Both ways of ending up with no object return null and leave the world unchanged, so callers have
// to check the result. The log names the prototype, so the failing one can be found.
TEST_F(WorldObjectsTest, APrototypeThatMakesNothingIsLoggedAndGivesNull) {
    FixedPrototype broken("Broken", "", "", true);
    EXPECT_EQ(world.Instantiate(broken, {}), nullptr);
    EXPECT_EQ(world.Count(), 0u);
    EXPECT_TRUE(logs.Contains("Broken"));
    EXPECT_EQ(world.Add(std::unique_ptr<WorldObject>()), nullptr);
}

// The parent never joins the world and is still owned by the test, so a link kept across Add would
// tie a world object to something the world doesn't control. The link is cut on both sides, with
// one warning. The pose is kept in world terms: 5 from the parent plus 1 local gives 6.
TEST_F(WorldObjectsTest, AddKeepsThePoseAndCutsLinksMadeOutsideTheWorld) {
    auto outsider = std::make_unique<WorldObject>("outsider");
    auto parent = std::make_unique<WorldObject>("parent");
    parent->transform().SetPosition({5, 0, 0});
    outsider->transform().SetParent(&parent->transform(), KeepPose::Local);
    outsider->transform().SetLocalPosition({1, 0, 0});
    // The unique_ptr is empty after the move, so the checks go through the returned pointer.
    WorldObject* added = world.Add(std::move(outsider));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->transform().parent(), nullptr);
    EXPECT_TRUE(parent->transform().children().empty());
    EXPECT_EQ(added->transform().position(), (Vector3{6, 0, 0}));
    EXPECT_EQ(logs.Count(spdlog::level::warn), 1u);
}

// With several matches the object that joined first is given, and the list for a tag has the same
// order.
TEST_F(WorldObjectsTest, FindByNameAndTagGiveTheOldestLiveObject) {
    WorldObject& first = Add("Wolf", "Monster");
    WorldObject& second = Add("Wolf", "Monster");
    WorldObject& third = Add("Bandit", "Monster");
    Add("Merchant", "Npc");

    EXPECT_EQ(world.FindByName("Wolf"), &first);
    EXPECT_EQ(world.FindAllWithTag("Monster"), (std::vector<WorldObject*>{&first, &second, &third}));
    EXPECT_EQ(world.FindByName("Nobody"), nullptr);
    EXPECT_EQ(world.FindByName(""), nullptr);
    EXPECT_TRUE(world.FindAllWithTag("Pet").empty());

    // No frame runs after this, so the object still exists in memory; the look-ups must pass over
    // it already and give the next oldest.
    world.Destroy(first.id());
    EXPECT_EQ(world.FindByName("Wolf"), &second);
    EXPECT_EQ(world.FindAllWithTag("Monster"), (std::vector<WorldObject*>{&second, &third}));
    EXPECT_EQ(world.Find(second.id()), &second);
    EXPECT_EQ(world.FindAs<WorldObject>(third.id()), &third);
    // The id is valid but the object is a plain WorldObject, so asking for another type gives null
    // rather than a wrong cast.
    EXPECT_EQ(world.FindAs<RecordingObject>(third.id()), nullptr);
}

// Look-ups follow a rename or a new tag at once, with no frame in between: the old name and tag
// find nothing any more, and the new ones do.
TEST_F(WorldObjectsTest, RenamingAndRetaggingMoveAnObjectBetweenLookUps) {
    WorldObject& older = Add("Wolf", "Monster");
    WorldObject& o = Add("Pup", "Pet");
    o.SetName("Wolf");
    o.SetTag("Monster");
    EXPECT_EQ(world.FindByName("Pup"), nullptr);
    EXPECT_EQ(world.FindWithTag("Pet"), nullptr);
    // Found in creation order, not in the order of the rename.
    EXPECT_EQ(world.FindByName("Wolf"), &older);
    EXPECT_EQ(world.FindAllWithTag("Monster"), (std::vector<WorldObject*>{&older, &o}));
    o.SetTag("");
    EXPECT_EQ(world.FindAllWithTag("Monster"), std::vector<WorldObject*>{&older});
}

// The count drops when Destroy is called, not when the object is deleted. The frame then deletes
// it and must not subtract it a second time, so the count goes 2, 1, 1.
TEST_F(WorldObjectsTest, CountFollowsAddsAndDestroys) {
    WorldObject& a = Add("a");
    Add("b");
    EXPECT_EQ(world.Count(), 2u);
    world.Destroy(a.id());
    EXPECT_EQ(world.Count(), 1u);
    clock.Advance(0.01);
    world.Frame();
    EXPECT_EQ(world.Count(), 1u);
}

}  // namespace
}  // namespace dm
