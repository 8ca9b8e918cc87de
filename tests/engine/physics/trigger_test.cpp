// Trigger contacts over several fixed steps: enter, stay, exit, their order, and exits after removal.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics_world.h"

namespace dm::physics {
namespace {

using Events = std::vector<TriggerEvent>;
constexpr ObjectId kZoneOwner = 100;
constexpr ObjectId kHero = 1;
constexpr ObjectId kWolf = 2;
constexpr int kPlayerLayer = 8;

// A safe-zone box 10 m wide at the origin; a hero and a wolf start far outside it.
class Triggers : public ::testing::Test {
protected:
    void SetUp() override {
        zone = world.Add(ColliderDesc::Box(kZoneOwner, {}, {5, 5, 5}).AsTrigger());
        hero = world.Add(ColliderDesc::Capsule(kHero, {0, 1, 0}, 0.5f, 2).OnLayer(kPlayerLayer));
        wolf = world.Add(ColliderDesc::Sphere(kWolf, {0, 0.5f, 0}, 0.5f));
        Place(kHero, 50);
        Place(kWolf, 60);
    }
    void Place(ObjectId owner, float x) { world.SetPose(owner, {x, 0, 0}); }
    TriggerEvent Ev(TriggerPhase phase, ColliderId other, ObjectId otherOwner) const {
        return {phase, zone, other, kZoneOwner, otherOwner};
    }

    PhysicsWorld world;
    ColliderId zone{}, hero{}, wolf{};
};

TEST_F(Triggers, EnterThenStayEachStepThenExit) {
    EXPECT_EQ(world.Step(), Events{});
    Place(kHero, 5.4f);  // the capsule's side reaches x = 4.9, inside the zone's face at 5
    EXPECT_EQ(world.Step(), Events{Ev(TriggerPhase::Enter, hero, kHero)});
    EXPECT_EQ(world.Step(), Events{Ev(TriggerPhase::Stay, hero, kHero)});
    Place(kHero, 0);
    EXPECT_EQ(world.Step(), Events{Ev(TriggerPhase::Stay, hero, kHero)});
    Place(kHero, 5.6f);
    EXPECT_EQ(world.Step(), Events{Ev(TriggerPhase::Exit, hero, kHero)});
    EXPECT_EQ(world.Step(), Events{});
}

TEST_F(Triggers, EventsAreOrderedByTriggerThenOther) {
    ColliderId innerZone = world.Add(ColliderDesc::Sphere(kZoneOwner + 1, {}, 3).AsTrigger());
    Place(kHero, 0);
    world.Step();
    Place(kWolf, 2);
    Place(kHero, 4);  // leaves the inner zone, stays in the outer one
    Events expected = {
        Ev(TriggerPhase::Stay, hero, kHero),
        Ev(TriggerPhase::Enter, wolf, kWolf),
        {TriggerPhase::Exit, innerZone, hero, kZoneOwner + 1, kHero},
        {TriggerPhase::Enter, innerZone, wolf, kZoneOwner + 1, kWolf},
    };
    EXPECT_EQ(world.Step(), expected);
}

TEST_F(Triggers, RemovingEitherColliderEndsItsContacts) {
    Place(kHero, 0);
    Place(kWolf, 1);
    world.Step();
    // Removing while reading the events is safe; the exits come with the next step.
    for (const TriggerEvent& e : world.Step())
        if (e.other == wolf) world.Remove(wolf);
    EXPECT_EQ(world.Step(), (Events{Ev(TriggerPhase::Stay, hero, kHero), Ev(TriggerPhase::Exit, wolf, kWolf)}));
    world.Remove(zone);
    EXPECT_EQ(world.Step(), (Events{Ev(TriggerPhase::Exit, hero, kHero)}));
    EXPECT_EQ(world.Step(), Events{});
}

TEST_F(Triggers, RemovingTheOwnerEndsItsContacts) {
    Place(kHero, 0);
    world.Step();
    world.RemoveOwner(kHero);
    EXPECT_EQ(world.Step(), (Events{Ev(TriggerPhase::Exit, hero, kHero)}));
}

TEST_F(Triggers, DisabledCollidersLeaveAndComeBack) {
    Place(kHero, 0);
    world.Step();
    world.SetEnabled(hero, false);
    EXPECT_EQ(world.Step(), (Events{Ev(TriggerPhase::Exit, hero, kHero)}));
    EXPECT_EQ(world.Step(), Events{});
    world.SetEnabled(hero, true);
    EXPECT_EQ(world.Step(), (Events{Ev(TriggerPhase::Enter, hero, kHero)}));
    world.SetEnabled(zone, false);
    EXPECT_EQ(world.Step(), (Events{Ev(TriggerPhase::Exit, hero, kHero)}));
    EXPECT_EQ(world.Step(), Events{});
}

TEST_F(Triggers, TriggerReportsOnlyLayersOnItsMaskAndNeverItsOwner) {
    // An aggro area that cares for players only, around a monster's own body.
    constexpr ObjectId kMonster = 3;
    ColliderId aggro = world.Add(ColliderDesc::Sphere(kMonster, {}, 8).AsTrigger(LayerBit(kPlayerLayer)));
    world.Add(ColliderDesc::Capsule(kMonster, {0, 1, 0}, 0.5f, 2).OnLayer(kPlayerLayer));
    world.SetPose(kMonster, {100, 0, 0});
    Place(kWolf, 101);
    Place(kHero, 95);
    EXPECT_EQ(world.Step(), (Events{{TriggerPhase::Enter, aggro, hero, kMonster, kHero}}));
}

TEST(TriggerPairs, TriggersReportOtherTriggersOnlyWhenAsked) {
    for (bool report : {false, true}) {
        PhysicsWorld world{PhysicsSettings{10.0f, report}};
        ColliderId a = world.Add(ColliderDesc::Sphere(1, {}, 2).AsTrigger());
        ColliderId b = world.Add(ColliderDesc::Sphere(2, {1, 0, 0}, 2).AsTrigger());
        Events expected;
        if (report) expected = {{TriggerPhase::Enter, a, b, 1, 2}, {TriggerPhase::Enter, b, a, 2, 1}};
        EXPECT_EQ(world.Step(), expected) << "report " << report;
    }
}

TEST(TriggerPairs, ContactsAcrossCellEdgesAreReportedOnce) {
    // A zone spanning four cells and a sphere in all four: one contact, not one per shared cell.
    PhysicsWorld world{PhysicsSettings{4.0f}};
    ColliderId zone = world.Add(ColliderDesc::Box(kNoObject, {0, 0, 0}, {3, 3, 3}).AsTrigger());
    ColliderId ball = world.Add(ColliderDesc::Sphere(kNoObject, {0, 0, 0}, 1));
    EXPECT_EQ(world.Step(), (Events{{TriggerPhase::Enter, zone, ball, kNoObject, kNoObject}}));
    EXPECT_EQ(world.Step(), (Events{{TriggerPhase::Stay, zone, ball, kNoObject, kNoObject}}));
}

}  // namespace
}  // namespace dm::physics
