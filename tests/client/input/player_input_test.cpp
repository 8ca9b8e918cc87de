// The local player's input without a window: skill use with its walk into range, input kept during a
// cast, what a click selects and does, the walking axes and the nearest-target key. A host world (server
// and client in one process) with the shipped Warrior and wolves on a flat square of ground.
#include <gtest/gtest.h>

#include <cmath>

#include "client/client_targeting.h"
#include "client/player_input.h"
#include "content/object_template.h"
#include "shipped_content.h"
#include "support/server_harness.h"
#include "support/still_entity.h"
#include "world/monster/monster.h"
#include "world/player/player.h"

namespace dm {
namespace {

// Something to talk to: the game's NPCs carry the tag "Npc".
class TestNpc final : public test::StillEntity {
public:
    TestNpc() { SetTag("Npc"); }
};

class PlayerInputTest : public ::testing::Test {
protected:
    // Runs once, ahead of the first fixture, so the kinds are registered before a constructor
    // makes objects from the shipped templates.
    static void SetUpTestSuite() { test::RegisterShippedKinds(); }

    PlayerInputTest() : h(Content::FromFolder(test::ShippedContentDir()), {true, true}) {
        nav::NavGeometry ground;
        // A square from -50 to 50 on both axes at height 0.
        ground.surfaces.push_back({"RiverPlainsTerrain", {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}});
        // The ASSERT macros return from the function and so cannot be used in a constructor;
        // EXPECT records the failure instead.
        EXPECT_TRUE(h.LoadNavigation(ground));
        player = dynamic_cast<Player*>(Make("Warrior", {0, 0, 0}));
        EXPECT_NE(player, nullptr);
        player->SetName("Hero");
        // A new character's skills, as the character loader gives them: the class's list, default ones learned.
        for (const auto& ref : player->skillTemplates)
            if (const ScriptableSkill* skill = ref.Get()) player->skills.Add(Skill(*skill, h.world.Now()));
        // Built last, from a player that already has its place and its skills.
        input = std::make_unique<PlayerInput>(*player);
        h.Step();
    }

    WorldObject* Make(const std::string& templateName, Vector3 at) {
        const ObjectTemplate* t = ObjectTemplate::dict()->FindByName(templateName);
        EXPECT_NE(t, nullptr) << templateName;
        return t ? h.world.Instantiate(*t, at) : nullptr;
    }
    Monster& Wolf(Vector3 at) {
        auto* wolf = dynamic_cast<Monster*>(Make("PlainsWolf", at));
        EXPECT_NE(wolf, nullptr);
        return *wolf;
    }
    // A camera above and south of `at` looking at `aimHeight` above it: a click on the screen centre
    // lands there.
    FrameInput ClickOn(Vector3 at, float aimHeight = 1) {
        keys.SetMouseButton(ui::PointerButton::Left, false);
        keys.BeginFrame();
        keys.SetMousePosition({640, 360});
        keys.SetMouseButton(ui::PointerButton::Left, true);
        FrameInput frame{keys, {}, {1280, 720}};
        frame.camera.position = at + Vector3{0, 12, -9};
        frame.camera.target = at + Vector3{0, aimHeight, 0};
        return frame;
    }
    FrameInput Keys() {
        FrameInput frame{keys, {}, {1280, 720}};
        frame.camera.position = {0, 10, -10};
        frame.camera.target = {0, 0, 0};
        return frame;
    }
    void SetState(const std::string& s) { player->_state = s; }

    test::ServerHarness h;
    // Owned by the harness's world. The input object refers to it and, being declared after the
    // harness, is destroyed first.
    Player* player = nullptr;
    std::unique_ptr<PlayerInput> input;
    ui::InputState keys;
};

// ---- TryUseSkill ----

TEST_F(PlayerInputTest, TryUseSkillUsesInRangeWalksWhenFarAndDoesNothingWhenAChecksFails) {
    ASSERT_EQ(player->skills[0].name(), "WarriorAttack");  // range 2, the default attack
    struct Case {
        const char* name;
        float wolfDistance;  // 0: no target
        bool onCooldown;
        bool sent;         // CmdUseSkill reached the player
        bool walksCloser;  // useSkillWhenCloser set and a path taken
    };
    const Case cases[] = {
        {"target in range", 1.5f, false, true, false},
        {"target out of range", 12, false, false, true},
        {"no target", 0, false, false, false},
        {"skill not ready", 1.5f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind: the skill in use, the path and the remembered
        // walk. Each of them is read as a result below.
        player->currentSkill = -1;
        player->ResetMovement();
        input->useSkillWhenCloser = -1;
        player->SetTarget(c.wolfDistance > 0 ? &Wolf({c.wolfDistance, 0, 0}) : nullptr);
        Skill attack = player->skills[0];
        // An end five seconds ahead makes the skill not ready; zero lies in the past and makes it
        // ready.
        attack.cooldownEnd = c.onCooldown ? h.world.Now() + 5 : 0;
        player->skills.Set(0, attack);

        input->TryUseSkill(0, false);
        // In a host world the command runs at once, so the player's current skill shows directly
        // whether it was sent.
        EXPECT_EQ(player->currentSkill.get() == 0, c.sent);
        EXPECT_EQ(input->useSkillWhenCloser == 0, c.walksCloser);
        EXPECT_EQ(player->agent.hasPath(), c.walksCloser);
        if (c.walksCloser) {
            // The walk stops at a share of the attack's range of 2, set by the player's ratio, and
            // not at the full range.
            EXPECT_FLOAT_EQ(player->agent.stoppingDistance(), 2 * player->attackToMoveRangeRatio);
        }
    }
}

TEST_F(PlayerInputTest, TheWalkIntoRangeEndsWithTheSkillOnceCloseEnough) {
    Monster& wolf = Wolf({12, 0, 0});
    player->SetTarget(&wolf);
    // Returns true although no skill is used yet: at 12 units with a range of 2, starting the walk
    // counts as success.
    ASSERT_TRUE(input->TryUseSkill(0, false));
    ASSERT_EQ(input->useSkillWhenCloser, 0);
    // Still far: the frame keeps walking towards the wolf's collider.
    input->Update(Keys());
    EXPECT_EQ(player->currentSkill.get(), -1);
    EXPECT_EQ(input->useSkillWhenCloser, 0);
    // Arrived: the frame sends the skill and forgets the walk.
    player->Warp({wolf.position().x - 1.5f, 0, 0});
    input->Update(Keys());
    EXPECT_EQ(player->currentSkill.get(), 0);
    EXPECT_EQ(input->useSkillWhenCloser, -1);
}

// ---- buffered input during a cast ----

TEST_F(PlayerInputTest, InputDuringACastIsAppliedInOrderWhenItEnds) {
    Monster& wolf = Wolf({1.5f, 0, 0});
    player->SetTarget(&wolf);
    const Skill attack = player->skills[0];  // followupDefaultAttack is set
    const Vector3 clicked{10, 0, 10};
    struct Case {
        const char* name;
        bool destination, velocity;
        int32_t skill;
        const char* expected;  // "walk", "velocity", "skill", "followup"
    };
    const Case cases[] = {
        {"a destination beats everything", true, true, 2, "walk"},
        {"a direction beats a skill", false, true, 2, "velocity"},
        {"a kept skill is tried", false, false, 1, "skill"},
        {"nothing kept: the default attack follows", false, false, -1, "followup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetState(states::kCasting);
        player->ResetMovement();
        player->currentSkill = -1;
        player->nextSkill = -1;
        input->pendingDestination = clicked;
        input->pendingDestinationValid = c.destination;
        input->pendingVelocity = {3, 0, 0};
        input->pendingVelocityValid = c.velocity;
        if (c.skill >= 0) {
            EXPECT_FALSE(input->TryUseSkill(c.skill, false));  // kept, not used
        }
        EXPECT_EQ(input->pendingSkill, c.skill);

        input->OnSkillCastFinished(attack);
        const std::string expected = c.expected;
        EXPECT_EQ(player->agent.hasPath(), expected == "walk");
        if (expected == "walk") {
            EXPECT_NEAR(Distance(player->agent.destination(), clicked), 0, 0.1f);
        }
        EXPECT_EQ(player->agent.velocity().x == 3, expected == "velocity");
        // Skill 1 (Cleave) is not learned yet: the try happens and fails its checks. On a host the
        // announcement comes while the server still says CASTING (inside the finishing cast), so the
        // request waits as the next skill, which the cast turns into the requested one as it ends.
        EXPECT_EQ(player->nextSkill, expected == "followup" ? 0 : -1);
        EXPECT_EQ(player->currentSkill.get(), -1) << "the cast itself is left alone";
        EXPECT_FALSE(input->pendingDestinationValid);
        EXPECT_FALSE(input->pendingVelocityValid);
        EXPECT_EQ(input->pendingSkill, -1);
    }
}

TEST_F(PlayerInputTest, AGroundClickWhileCastingWaitsAndALaterDirectionDoesNotReplaceIt) {
    SetState(states::kCasting);
    input->SelectionHandling(ClickOn({8, 0, 6}, 0));
    EXPECT_FALSE(player->agent.hasPath());
    ASSERT_TRUE(input->pendingDestinationValid);
    EXPECT_NEAR(Distance(input->pendingDestination, Vector3{8, 0, 6}), 0, 0.3f);
    keys.BeginFrame();
    keys.SetKey(ui::KeyCode::D, true);
    input->WASDHandling(Keys());
    EXPECT_TRUE(input->pendingVelocityValid);
    EXPECT_EQ(player->agent.velocity().SqrMagnitude(), 0);
    input->OnSkillCastFinished(player->skills[1]);  // Cleave: no follow-up
    EXPECT_TRUE(player->agent.hasPath());
    EXPECT_NEAR(Distance(player->agent.destination(), Vector3{8, 0, 6}), 0, 0.3f);
}

// ---- selection ----

TEST_F(PlayerInputTest, TheFirstClickTargetsAndTheSecondAttacks) {
    // Near enough for the attack's range of 2, so the second click can use the skill without
    // walking.
    Monster& wolf = Wolf({1.8f, 0, 0});
    h.Step();
    input->SelectionHandling(ClickOn(wolf.position()));
    EXPECT_EQ(player->target(), &wolf);
    // The marker hangs on the wolf and so goes with it, unlike a ground marker, which has no
    // parent.
    EXPECT_EQ(input->indicator.parent, wolf.id());
    EXPECT_EQ(player->currentSkill.get(), -1);
    // The wolf is the target by now, and that alone makes this same click an attack with skill 0.
    input->SelectionHandling(ClickOn(wolf.position()));
    EXPECT_EQ(player->currentSkill.get(), 0);
}

TEST_F(PlayerInputTest, ClickingOneselfOnlyTargetsEvenTwice) {
    // Turned off so that the ray can hit the player's own body and the click selects it.
    input->localPlayerClickThrough = false;
    // The second round clicks what is already the target, which for a wolf would mean an attack.
    for (int click = 0; click < 2; ++click) {
        input->SelectionHandling(ClickOn(player->position()));
        EXPECT_EQ(player->target(), player);
        EXPECT_EQ(player->currentSkill.get(), -1);
        EXPECT_FALSE(player->agent.hasPath());
    }
}

TEST_F(PlayerInputTest, ASecondClickTalksLootsOrWalksByWhatWasClicked) {
    struct Case {
        const char* name;
        const char* what;  // "npc", "corpse"
        float distance;
        bool loot;
        const char* expected;  // "talk", "loot", "walk"
    };
    const Case cases[] = {
        {"an NPC within reach", "npc", 4.5f, false, "talk"},
        {"an NPC out of reach", "npc", 9, false, "walk"},
        {"a corpse with loot", "corpse", 3, true, "loot"},
        {"a corpse without loot", "corpse", 3, false, "walk"},
        {"a corpse with loot out of reach", "corpse", 9, true, "walk"},
    };
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        z += 15;  // each case apart from the others
        player->Warp({0, 0, z});
        player->ResetMovement();
        Entity* clicked = nullptr;
        if (std::string(c.what) == "npc") {
            clicked = &h.Spawn<TestNpc>({c.distance, 0, z});
        } else {
            Monster& wolf = Wolf({c.distance, 0, z});
            // Zero health makes the wolf a corpse, and its gold is what makes it worth looting: 7
            // or nothing.
            wolf.SetHealth(0);
            wolf.SetGold(c.loot ? 7 : 0);
            clicked = &wolf;
        }
        Entity* talked = nullptr;
        Entity* looted = nullptr;
        // Set anew in each round, because the lambdas write to variables that end with the loop
        // body.
        input->onNpcDialogue = [&](Entity& e) { talked = &e; };
        input->onLoot = [&](Entity& e) { looted = &e; };
        // Already the target, so the single click below acts as the second one.
        player->SetTarget(clicked);
        // A known starting value, different from the interaction range. A changed value afterwards
        // gives away that a walk was ordered, even where the agent is close enough to need no
        // path.
        player->agent.SetStoppingDistance(0.5f);
        input->SelectionHandling(ClickOn(clicked->position()));
        const std::string expected = c.expected;
        EXPECT_EQ(talked, expected == "talk" ? clicked : nullptr);
        EXPECT_EQ(looted, expected == "loot" ? clicked : nullptr);
        // A walk heads for the side of the clicked one's body and stops within reach of it (at once when
        // it is that close already).
        const bool walked = player->agent.stoppingDistance() == player->interactionRange;
        EXPECT_EQ(walked, expected == "walk");
        if (walked) {
            // The aim is the nearest point of the body as seen from the player, not its centre.
            // The tolerance leaves room for the snap to the navigation mesh.
            const Vector3 side = clicked->ClosestPointOnCollider(player->position());
            EXPECT_NEAR(player->agent.destination().x, side.x, 0.3f);
            EXPECT_NEAR(player->agent.destination().z, side.z, 0.3f);
        }
    }
}

TEST_F(PlayerInputTest, AGroundClickWalksToTheNearestValidDestination) {
    input->SelectionHandling(ClickOn({20, 0, 5}, 0));
    ASSERT_TRUE(player->agent.hasPath());
    EXPECT_NEAR(Distance(player->agent.destination(), Vector3{20, 0, 5}), 0, 0.3f);
    EXPECT_FLOAT_EQ(player->agent.stoppingDistance(), PlayerInput::kGroundStoppingDistance);
    EXPECT_TRUE(input->indicator.exists);
    // A ground click leaves a marker that stands by itself.
    EXPECT_EQ(input->indicator.parent, kNoObject);
    // Beyond the edge of the ground: the walk ends at the edge.
    input->SelectionHandling(ClickOn({58, 0, 5}, 0));
    // The click lies 8 units past the edge at x = 50. The upper bound allows for rounding, and the
    // lower one makes sure the player still walks out to the edge instead of staying put.
    EXPECT_LE(player->agent.destination().x, 50.01f);
    EXPECT_GT(player->agent.destination().x, 45);
}

TEST_F(PlayerInputTest, ClicksOverTheInterfaceOrWithTwoFingersAreIgnored) {
    Monster& wolf = Wolf({1.8f, 0, 0});
    h.Step();
    FrameInput overUi = ClickOn(wolf.position());
    // The same click selects the wolf in the test above; only this flag differs.
    overUi.pointerOverUi = true;
    input->SelectionHandling(overUi);
    EXPECT_EQ(player->target(), nullptr);

    keys.BeginFrame();
    // Two fingers down is the camera's pinch gesture, so a press that comes with it must not
    // select anything.
    keys.TouchDown(1, {640, 360});
    keys.TouchDown(2, {700, 360});
    FrameInput twoFingers = ClickOn(wolf.position());
    keys.SetMouseButton(ui::PointerButton::Left, false);
    keys.BeginFrame();
    keys.SetMouseButton(ui::PointerButton::Left, true);
    input->SelectionHandling(twoFingers);
    EXPECT_EQ(player->target(), nullptr);
}

// ---- axes ----

TEST(AxisDirectionTest, IsNormalisedOnlyWhenLongerThanOneAndTurnedByTheCameraYaw) {
    const Vector3 north{0, 0, 1}, eastAndDown{0.7f, -0.7f, 0};
    struct Case {
        float h, v;
        Vector3 cameraForward;
        Vector3 expected;
    };
    // The diagonal (1, 1) is 1.41 long and is divided down to 0.71 on each axis, while (0.5, 0) is
    // shorter than one and stays. The tilted camera's forward loses its y and is brought back to
    // length 1; left at 0.7 it would slow the walk whenever the camera looks down.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {1, 0, north, {1, 0, 0}},        {0.5f, 0, north, {0.5f, 0, 0}},  // a small deflection walks slowly
        {1, 1, north, {d, 0, d}},                                         // a full diagonal is not faster
        {2, 0, north, {1, 0, 0}},                                         // keyboard and joystick summed
        {0, 1, eastAndDown, {1, 0, 0}},   // forward is where the camera looks, without its pitch
        {1, 0, eastAndDown, {0, 0, -1}},  // and right of that is south
    };
    for (const Case& c : cases) {
        const Vector3 got = AxisDirection(c.h, c.v, c.cameraForward);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.h << "," << c.v;
        EXPECT_NEAR(got.y, 0, 1e-6f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-4f) << c.h << "," << c.v;
    }
}

TEST_F(PlayerInputTest, KeysAndJoystickTogetherWalkAtThePlayersSpeed) {
    // Puts a ground marker and a remembered walk in place, so that the checks below can see
    // steering remove both.
    input->SetIndicatorViaPosition({5, 0, 5});
    input->useSkillWhenCloser = 0;
    keys.BeginFrame();
    // One unit forward from the key and one sideways from the joystick add up to a diagonal, which
    // still has to give the plain walking speed.
    keys.SetKey(ui::KeyCode::W, true);
    keys.SetVirtualAxis("Horizontal", 1);
    input->WASDHandling(Keys());
    EXPECT_NEAR(player->agent.velocity().Magnitude(), player->speed(), 1e-3f);
    EXPECT_FALSE(input->indicator.exists);  // a ground marker goes when the player steers
    EXPECT_EQ(input->useSkillWhenCloser, -1);

    // A focused text field keeps the keys for itself.
    player->ResetMovement();
    // W is still held from above, so the focused text field is what stops the walk.
    FrameInput typing = Keys();
    typing.textInputFocused = true;
    input->WASDHandling(typing);
    EXPECT_EQ(player->agent.velocity().SqrMagnitude(), 0);
}

// ---- nearest target ----

TEST_F(PlayerInputTest, TabTargetsTheNearestLivingMonsterFirstListedOnTies) {
    // The closest of all at 1 unit, but dead, so it has to be left out of both the list and the
    // choice.
    Monster& dead = Wolf({1, 0, 0});
    dead.SetHealth(0);
    Wolf({0, 0, 8});
    // This wolf and the next are both 3 units away on opposite sides. The one added first has to
    // come first, so the choice does not jump between them.
    Monster& firstAtThree = Wolf({3, 0, 0});
    Monster& secondAtThree = Wolf({-3, 0, 0});
    const auto ordered = LivingMonstersByDistance(h.world, player->position());
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0], &firstAtThree);
    EXPECT_EQ(ordered[1], &secondAtThree);

    // A second press gives the same wolf again: the key takes the nearest and does not go round
    // the list.
    for (int press = 0; press < 2; ++press) {
        keys.BeginFrame();
        keys.SetKey(ui::KeyCode::Tab, true);
        input->TargetNearest(Keys());
        EXPECT_EQ(player->target(), &firstAtThree);
        EXPECT_EQ(input->indicator.parent, firstAtThree.id());
        // Let go so that the next round counts as a new press.
        keys.SetKey(ui::KeyCode::Tab, false);
    }
}

TEST_F(PlayerInputTest, TabWithNoLivingMonsterChangesNothing) {
    // The only monster is a corpse, so the list is empty and neither the target nor the marker may
    // be touched.
    Monster& dead = Wolf({2, 0, 0});
    dead.SetHealth(0);
    keys.BeginFrame();
    keys.SetKey(ui::KeyCode::Tab, true);
    input->TargetNearest(Keys());
    EXPECT_EQ(player->target(), nullptr);
    EXPECT_FALSE(input->indicator.exists);
}

}  // namespace
}  // namespace dm
