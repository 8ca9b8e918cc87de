// Dungeon copies on a server and on a client: the instance key, where copies lie, the copy limit, the
// offline-master fallback, the occupancy check and what a destroyed copy takes with it, the level test
// and who may build a copy at all.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "areas/instance.h"
#include "areas/instance_key.h"
#include "areas/narrative.h"
#include "content/content.h"
#include "content/content_families.h"
#include "content/name_hash.h"
#include "engine/core/log.h"
#include "player_fixture.h"
#include "world/character_template.h"
#include "world/monster/monster_template.h"

namespace dm::test {
namespace {

// The fixture places one Crypt template in a small world, and the tests send players through its
// portal or call CreateInstance directly. A player's name, or that of the party's master, gives an
// integer key; the key picks the copy in the template's `instances` map and fixes how far along z
// that copy lies. Stepping the world then runs the checks that remove copies. The same fixture
// runs as server or as client through its roles argument, and a last test checks scene content
// without any world. Depth, copy limit, check interval and required level come from the JSON
// below, and the tests repeat those numbers as literals.
constexpr float kDepth = 50;
// The z of 100 is added to every copy's offset, so a test that compared with the bare offset would
// fail.
const Vector3 kTemplateAt{0, 0, 100};

// Takes a copy of the shared player content, so the files added here do not leak into other tests.
// The third `boundsSize` number must stay equal to kDepth, the limit of 5 is what the sixth group
// runs into, and the interval of 30 is the basis of the timing in the empty-copy test.
std::map<std::string, std::string> DungeonContent(int32_t requiredLevel = 1) {
    auto files = kPlayerContent;
    files["templates/Crypt.json"] = R"({"kind": "Instance", "boundsSize": [20, 12, 50], "boundsCenter": [0, 4, 0],
        "entry": [0, 0, -20], "exit": [0, 0, 0], "instanceLimit": 5, "partyCheckInterval": 30,
        "requiredLevel": )" + std::to_string(requiredLevel) + R"(,
        "spawnPoints": [{"template": "Ghoul", "offset": [3, 0, 5]}, {"template": "Ghoul", "offset": [-3, 0, 5]}]})";
    files["templates/Ghoul.json"] = R"({"kind": "Monster", "healthMax": 50, "aggroRadius": 0, "moveProbability": 0})";
    return files;
}

// Flat ground round the origin and the dungeon's floor with a copy for every key, as the scene lays it.
nav::NavGeometry GroundAndFloors() {
    // One floor piece per key, key 0 and the maximum included, so a player can be put into
    // whichever copy a test builds. The step is the depth plus the visibility range, 150 here: the
    // floor for key 9 is centred at 100 + 9 * 150 = 1450 and reaches 25, half the depth, to either
    // side.
    nav::NavGeometry g = FlatGround();
    for (int32_t key = 0; key <= kMaxInstanceKey; ++key) {
        const float z = kTemplateAt.z + (kDepth + kInstanceVisRange) * float(key);
        g.surfaces.push_back({"Crypt", {{-10, 0, z - 25}, {10, 0, z - 25}, {10, 0, z + 25}, {-10, 0, z + 25}}});
    }
    return g;
}

// A name whose key is `key` and that is not in `taken`.
std::string NameWithKey(int32_t key, const std::set<std::string>& taken = {}) {
    // The search has no upper bound, so it ends only for a key that some name of this form really
    // has. It is also deterministic: the same key gives the same name each time, so a test that
    // needs two players of one key must pass the first name in `taken`.
    for (int i = 0;; ++i) {
        std::string name = "n" + std::to_string(i);
        if (!taken.count(name) && InstanceKeyOfName(name) == key) return name;
    }
}

class InstanceTest : public PlayerTest {
protected:
    // Registered runs while the base's argument is evaluated, so the monster and area kinds are
    // known before PlayerTest receives content that uses them. The temporary map it passes through
    // by reference lives until the base constructor has returned.
    explicit InstanceTest(GameWorld::Roles roles = {true, false}, int32_t requiredLevel = 1)
        : PlayerTest(Registered(DungeonContent(requiredLevel)), roles) {
        EXPECT_TRUE(h.LoadNavigation(GroundAndFloors()));
        const auto* templates = ObjectTemplate::dict();
        const ObjectTemplate* crypt = templates ? templates->FindByName("Crypt") : nullptr;
        // Fatal assertions cannot be used in a constructor, so these are EXPECTs and the pointer
        // is tested again before use. If one fails, `templ` stays null and the test body still
        // runs.
        EXPECT_NE(crypt, nullptr);
        if (crypt) templ = dynamic_cast<Instance*>(h.world.Instantiate(*crypt, kTemplateAt));
        EXPECT_NE(templ, nullptr);
    }
    static const std::map<std::string, std::string>& Registered(const std::map<std::string, std::string>& files) {
        RegisterMonsterKinds();
        RegisterAreaKinds();
        return files;
    }
    size_t Entities() {
        size_t n = 0;
        h.world.ForEachEntity([&](Entity*) { ++n; });
        return n;
    }
    // Counts by name over the whole world, not per copy; with two spawn points, two copies on a
    // server would give 4.
    size_t Ghouls() {
        size_t n = 0;
        h.world.ForEachEntity([&](Entity* e) { n += e->name() == "Ghoul"; });
        return n;
    }
    // Uses find rather than the index operator, so asking about a missing key does not add an
    // empty entry and change the map size the tests compare.
    Instance* CopyFor(int32_t key) {
        auto it = templ->instances.find(key);
        return it == templ->instances.end() ? nullptr : it->second;
    }

    Instance* templ = nullptr;
};

TEST(InstanceKeyTest, KeyIsTheDigitSumOfTheAbsoluteNameHash) {
    // Pins the hash itself first: 810 gives 8 + 1 + 0 = 9, the key that player "a" has in the
    // tests below.
    ASSERT_EQ(GetStableHashCode("a"), 810);
    EXPECT_EQ(InstanceKeyOfName("a"), 9);
    // A negative hash counts by its absolute value; the digit sum never exceeds that of 1,999,999,999.
    int checked = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string name = "name" + std::to_string(i);
        // Held in 64 bits so that negating the smallest 32-bit value cannot overflow.
        const int64_t h = GetStableHashCode(name);
        int32_t expected = 0;
        for (int64_t a = h < 0 ? -h : h; a > 0; a /= 10) expected += int32_t(a % 10);
        EXPECT_EQ(InstanceKeyOfName(name), expected) << name;
        EXPECT_LE(expected, kMaxInstanceKey);
        // Counts the negative hashes met, so the test cannot pass without having tried the
        // absolute value.
        checked += h < 0;
    }
    EXPECT_GT(checked, 0) << "no negative hash among the names tried";
}

TEST_F(InstanceTest, KeysFollowThePartyMasterOrFallBackToTen) {
    // The first name in a party's list is its master. The member's own key is 30 but he gets 9
    // from "a"; the solo player keeps his 31; the orphan's master "Gone" was never spawned, so he
    // gets the fallback and not his own 32.
    Player& master = SpawnPlayer("a", {0, 0, 0});
    Player& member = SpawnPlayer(NameWithKey(30), {2, 0, 0});
    Player& solo = SpawnPlayer(NameWithKey(31), {4, 0, 0});
    member.party.Assign(Party{1, std::vector<std::string>{"a", member.name()}});
    Player& orphan = SpawnPlayer(NameWithKey(32), {6, 0, 0});
    orphan.party.Assign(Party{2, std::vector<std::string>{"Gone", orphan.name()}});
    struct Case {
        Player* player;
        int32_t key;
    } cases[] = {{&master, 9}, {&member, 9}, {&solo, 31}, {&orphan, kOfflineMasterInstanceKey}};
    log::LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(CalculateInstancePlayerID(*c.player), c.key) << c.player->name();
    EXPECT_TRUE(log.Contains("No such player!"));
}

TEST_F(InstanceTest, CopyLiesAlongZByDepthPlusVisibilityRangeTimesKeyAndHoldsItsMonsters) {
    // 9 * (50 + 100) = 1350, which puts the copy at z = 100 + 1350 = 1450.
    EXPECT_EQ(InstanceZOffset(templ->definition(), 9), 1350.0f);
    Player& a = SpawnPlayer("a", {0, 0, 0});
    log::LogCapture log;
    EnterInstancePortal(a, templ);
    Instance* copy = CopyFor(9);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), (kTemplateAt + Vector3{0, 0, 1350}));
    EXPECT_EQ(copy->partyId, 9);
    EXPECT_EQ(copy->templateInstance, templ);
    EXPECT_TRUE(log.Contains("Creating Crypt Instance with zOffset=1350"));
    EXPECT_TRUE(log.Contains("Teleporting a to new instance=" + copy->name() + " with playerId=9"));
    EXPECT_EQ(a.position(), copy->entryPosition());
    EXPECT_EQ(Ghouls(), 2u);  // named as their template, no copy suffix

    // A second player of the same key joins the same copy.
    Player& b = SpawnPlayer(NameWithKey(9, {"a"}), {2, 0, 0});
    EnterInstancePortal(b, templ);
    EXPECT_EQ(templ->instances.size(), 1u);
    EXPECT_EQ(b.position(), copy->entryPosition());
    EXPECT_TRUE(log.Contains("to existing instance=" + copy->name()));
    EXPECT_EQ(Ghouls(), 2u);
    // Asking for a copy that exists is a fault, logged, that makes nothing.
    EXPECT_EQ(CreateInstance(h.world, *templ, 9), nullptr);
    EXPECT_TRUE(log.Contains("Instance Crypt was already created for partyId=9. This should never happen."));
}

TEST_F(InstanceTest, SixthGroupIsRefusedAndStaysWhereItIs) {
    std::set<std::string> names;
    std::vector<Player*> players;
    // Keys 40 to 45 are all different, so each player asks for a copy of his own and none joins
    // another's.
    for (int32_t key = 40; key < 46; ++key) {  // common digit sums: names for them are quick to find
        players.push_back(&SpawnPlayer(NameWithKey(key, names), {float(key - 40), 0, 0}));
        names.insert(players.back()->name());
    }
    // Keys 40 to 44 use up the limit of 5, which leaves key 45 for the refusal.
    for (int i = 0; i < 5; ++i) EnterInstancePortal(*players[size_t(i)], templ);
    EXPECT_EQ(templ->instances.size(), 5u);
    Player& sixth = *players[5];
    const Vector3 before = sixth.position();
    EnterInstancePortal(sixth, templ);
    EXPECT_EQ(templ->instances.size(), 5u);
    EXPECT_EQ(CopyFor(45), nullptr);
    EXPECT_EQ(sixth.position(), before);
    ASSERT_FALSE(sixth.infoLines.empty());
    EXPECT_EQ(sixth.infoLines.back(), "There are already too many Crypt instances. Please try again later.");
}

TEST_F(InstanceTest, OfflineMasterPartyAndSoloKeyTenShareOneCopy) {
    Player& orphan = SpawnPlayer("Orphan", {0, 0, 0});
    orphan.party.Assign(Party{3, std::vector<std::string>{"Offline", "Orphan"}});
    // This player is in no party; his own digit sum just happens to equal the fallback key, so
    // both groups end up in one copy.
    Player& ten = SpawnPlayer(NameWithKey(10), {2, 0, 0});
    EnterInstancePortal(orphan, templ);
    EnterInstancePortal(ten, templ);
    ASSERT_EQ(templ->instances.size(), 1u);
    ASSERT_NE(CopyFor(10), nullptr);
    EXPECT_EQ(orphan.position(), CopyFor(10)->entryPosition());
    EXPECT_EQ(ten.position(), CopyFor(10)->entryPosition());
}

TEST_F(InstanceTest, EmptyCopySurvivesUntilTheNextCheckThenGoesWithEverythingInside) {
    Player& a = SpawnPlayer("a", {0, 0, 0});
    // Taken after the player is spawned and before the copy exists, so an equal count at the end
    // means that the copy's monsters are gone and the player is not.
    const size_t entitiesBefore = Entities();
    EnterInstancePortal(a, templ);
    Instance* copy = CopyFor(9);
    ASSERT_NE(copy, nullptr);
    h.Step();  // the first check runs in the first frame: the player is inside
    ASSERT_NE(CopyFor(9), nullptr);
    // A check sets the next one 30 seconds ahead, so subtracting the interval gives the time of
    // the check that just ran.
    const double firstCheck = copy->nextPartyCheckTime - 30;
    a.Warp({0, 0, 0});
    h.Step();
    // Left empty, the copy waits for its next check.
    h.StepFor(29.0 - (h.world.Now() - firstCheck));
    EXPECT_NE(CopyFor(9), nullptr);
    EXPECT_EQ(Ghouls(), 2u);
    log::LogCapture log;
    h.StepFor(1.5);
    // From here on `copy` points to a destroyed object and must not be read; the lookups go by key
    // and by name instead.
    EXPECT_EQ(CopyFor(9), nullptr);
    EXPECT_TRUE(log.Contains("Instance Crypt(9) destroyed because no members of party 9 are in it anymore."));
    EXPECT_EQ(Ghouls(), 0u);
    EXPECT_EQ(Entities(), entitiesBefore);
    EXPECT_EQ(h.world.objects().FindByName("Crypt(9)"), nullptr);
    // The next visit makes a new copy with new monsters.
    EnterInstancePortal(a, templ);
    EXPECT_NE(CopyFor(9), nullptr);
    EXPECT_EQ(Ghouls(), 2u);
}

TEST_F(InstanceTest, CopyWithOnlyOtherKeysInsideIsDestroyedAndTheyArePutAtTheExit) {
    Player& a = SpawnPlayer("a", {0, 0, 0});
    Player& stranger = SpawnPlayer(NameWithKey(11), {2, 0, 0});
    // Kept so that the player can be looked up by id afterwards, without reading through a
    // reference that would dangle had he been destroyed.
    const ObjectId strangerId = stranger.id();
    EnterInstancePortal(a, templ);
    Instance* copy = CopyFor(9);
    ASSERT_NE(copy, nullptr);
    // Warped in, because the portal would take him to the copy of his own key 11.
    stranger.Warp(copy->entryPosition() + Vector3{1, 0, 0});
    a.Warp({0, 0, 0});
    // No frame has run since the copy was made, so its first check happens now and finds only the
    // stranger. That is why this test need not wait 30 seconds.
    h.Step();
    EXPECT_EQ(CopyFor(9), nullptr);
    h.Step();
    // A player is never destroyed with a copy (he would leave the game unsaved): he stands at the exit.
    ASSERT_EQ(h.world.FindEntity(strangerId), &stranger);
    EXPECT_EQ(stranger.position(), templ->definition().exit);
}

TEST_F(InstanceTest, CopyOfKeyZeroIsNeverExamined) {
    // Built directly, since a name would need a hash of 0 to have this key. The offset is 0 as
    // well, so the copy lies exactly on the template.
    Instance* copy = CreateInstance(h.world, *templ, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), kTemplateAt);
    // Long enough for three intervals of 30 seconds; the next check time still being 0 shows that
    // none was ever scheduled.
    h.StepFor(100);
    EXPECT_EQ(CopyFor(0), copy);
    EXPECT_EQ(copy->nextPartyCheckTime, 0);
}

class LevelledInstanceTest : public InstanceTest {
protected:
    LevelledInstanceTest() : InstanceTest({true, false}, 3) {}
};

TEST_F(LevelledInstanceTest, ServerLetsNobodyBelowTheLevelInAndSaysNothing) {
    Player& low = SpawnPlayer("a", {0, 0, 0});
    EnterInstancePortal(low, templ);
    EXPECT_TRUE(templ->instances.empty());
    EXPECT_EQ(low.position(), Vector3{});
    EXPECT_TRUE(low.infoLines.empty());
    // Exactly the required level is enough; the test is for being below it.
    low.level.Assign(3);
    EnterInstancePortal(low, templ);
    EXPECT_EQ(templ->instances.size(), 1u);
}

class ClientInstanceTest : public InstanceTest {
protected:
    ClientInstanceTest() : InstanceTest({false, true}, 3) {}
};

TEST_F(ClientInstanceTest, OnlyTheControllingClientBuildsScenery) {
    Player& local = SpawnPlayer("a", {0, 0, 0});
    Player& foreign = SpawnPlayer("b", {2, 0, 0});
    // Both players are above the required level of 3, so the foreign one is turned away for not
    // being the local player and not for his level.
    foreign.level.Assign(5);
    local.level.Assign(5);
    h.world.SetLocalPlayerId(local.id());
    log::LogCapture log;
    EnterInstancePortal(foreign, templ);
    EXPECT_TRUE(templ->instances.empty());
    EXPECT_TRUE(log.Contains("Not allowed in the instance."));

    EnterInstancePortal(local, templ);
    Instance* copy = CopyFor(9);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Ghouls(), 0u);                  // monsters come through replication
    EXPECT_EQ(local.position(), Vector3{});   // only the server moves him
    // Until the local player has been inside, his absence does not count as leaving; otherwise the
    // scenery would vanish before the server had moved him.
    h.Step(3);
    EXPECT_NE(CopyFor(9), nullptr);  // not inside yet: kept
    // Stands in for the server's move. Once a frame has seen him inside, the next frame that finds
    // him outside removes the copy, with no wait for the 30-second check.
    local.Warp(copy->entryPosition());
    h.Step();
    EXPECT_TRUE(copy->localPlayerEnteredYet);
    local.Warp({0, 0, 0});
    h.Step();
    EXPECT_EQ(CopyFor(9), nullptr);
    EXPECT_TRUE(log.Contains("Instance Crypt(9) destroyed for local player because he left the instance."));
}

// The server would put the party into the copy of its master's key; the client's scenery copy must lie
// there too although the master is out of the client's view.
TEST_F(ClientInstanceTest, AClientBuildsItsPartysCopyAtTheKeyOfAMasterOutOfView) {
    Player& local = SpawnPlayer(NameWithKey(30), {0, 0, 0});
    local.level.Assign(5);
    // The master "a" is never spawned here, yet his name alone gives key 9. On a server the same
    // party would fall back to key 10, as the orphan's does above.
    local.party.Assign(Party{4, std::vector<std::string>{"a", local.name()}});
    h.world.SetLocalPlayerId(local.id());
    log::LogCapture log;
    EnterInstancePortal(local, templ);
    EXPECT_NE(CopyFor(9), nullptr);
    EXPECT_EQ(CopyFor(kOfflineMasterInstanceKey), nullptr);
    EXPECT_FALSE(log.Contains("No such player!"));
}

TEST_F(ClientInstanceTest, ClientShowsTheRequiredLevel) {
    Player& local = SpawnPlayer("a", {0, 0, 0});
    h.world.SetLocalPlayerId(local.id());
    EnterInstancePortal(local, templ);
    EXPECT_TRUE(templ->instances.empty());
    ASSERT_FALSE(local.infoLines.empty());
    EXPECT_EQ(local.infoLines.back(), "Portal requires level 3");
}

// The content check of the floor under a placed 50-deep dungeon: its copies lie every 150 along z.
TEST(InstanceFloorCheckTest, TheFloorMustRepeatWithTheCopiesStepForEveryKey) {
    struct Case {
        const char* what;
        const char* repeat;  // the floor's "repeatAlongZ", empty for none
        const char* error;   // a part of the one error expected, empty for none
    };
    // The right step is 50 + 100 = 150. A step of 160 drifts by 10 per key, so at key 9 the floor
    // would lie at 1440 and the copy at 1350. The count of 82 is the largest possible digit sum, 1
    // + 9 * 9.
    const Case cases[] = {
        {"the copies' step, every key", R"("repeatAlongZ": {"step": 150, "count": 82},)", ""},
        {"a shorter step", R"("repeatAlongZ": {"step": 140, "count": 82},)", "repeats every 140: the copies would overlap"},
        {"a longer step", R"("repeatAlongZ": {"step": 160, "count": 82},)", "repeats every 160: the copies would miss it"},
        {"too few copies", R"("repeatAlongZ": {"step": 150, "count": 20},)", "needs 82 copies of Crypt"},
        {"no repeat", "", "which is not repeated along z"},
    };
    RegisterContentFamilies();
    RegisterPlayerKinds();
    RegisterMonsterKinds();
    RegisterAreaKinds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = std::make_shared<MemorySource>();
        source->Add("templates/Crypt.json", R"({"kind": "Instance", "boundsSize": [20, 12, 50], "entry": [0, 0, -20]})");
        // The floor runs from z 170 to 230 round the dungeon placed at 200, so its 60 units hold
        // the depth of 50 and only the repetition can be at fault.
        source->Add("scenes/Land.json", std::string(R"({"kind": "Scene", "surfaces": [
            {"name": "Ground", "min": [-50, -50], "max": [50, 50]},
            {"name": "Crypt", )") + c.repeat + R"( "min": [190, 170], "max": [210, 230]}],
            "objects": [{"template": "Crypt", "position": [200, 0, 200]}]})");
        ContentErrors errors = std::make_shared<Content>(source)->CheckAll();
        std::string all;
        for (const ContentError& e : errors) all += e.Text() + "\n";
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(errors.empty()) << all;
        } else {
            // Exactly one error, so that an unrelated fault in this small content cannot pass for
            // the expected one. It is reported against the scene, which holds the floor, and not
            // against the template. A failure here ends the test, and the remaining cases do not
            // run.
            ASSERT_EQ(errors.size(), 1u) << all;
            EXPECT_NE(errors[0].message.find(c.error), std::string::npos) << all;
            EXPECT_EQ(errors[0].file, "scenes/Land.json");
        }
    }
}

}  // namespace
}  // namespace dm::test
