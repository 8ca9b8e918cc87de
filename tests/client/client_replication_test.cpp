// A server and a client over the in-process link, each with its own world: copies made under the server's
// ids, deltas at the send interval, list changes, references, destroys and hides, calls, commands and
// what the server refuses.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/local_player.h"
#include "client/player_input.h"
#include "content/content.h"
#include "content/content_families.h"
#include "engine/core/log.h"
#include "engine/prefs/preferences.h"
#include "replication_fixture.h"
#include "protocol/add_player.h"
#include "support/temp_dir.h"

namespace dm::test {
namespace {

class ClientReplicationTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(JoinLocally(server, client, 1)); }

    bool Pump(const std::function<bool()>& done) { return PumpUntil(server, {&client}, done); }
    // Frames of both ends, each seeing what the other sent in the frame before.
    void Run(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            server.net.Poll();
            server.Frame();
            client.net.Poll();
            client.Frame();
        }
    }
    template <typename T>
    T& Spawned(const TestTemplate<T>& t, Vector3 at = {}) {
        T& made = server.Make(t, at);
        EXPECT_TRUE(Pump([&] { return client.Copy(made.id()) != nullptr; }));
        return made;
    }
    TestPlayer& Hero() { return *server.players.begin()->second; }

    ServerSide server;
    ClientSide client;
};

TEST_F(ClientReplicationTest, ACopyIsMadeUnderTheServersId) {
    Creature& grey = server.Make(kCreature, {3, 0, 4});
    grey.SetName("Grey");
    grey._health = 55;
    grey.level = 3;
    Skill bite;
    bite.hash = 17;
    grey.skills.Add(bite);
    ASSERT_TRUE(Pump([&] { return client.Copy(grey.id()) != nullptr; }));

    auto* copy = client.Copy<Creature>(grey.id());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id(), grey.id());
    EXPECT_EQ(copy->name(), "Grey");
    EXPECT_EQ(copy->prototypeName(), "Creature");
    EXPECT_EQ(copy->position(), (Vector3{3, 0, 4}));
    EXPECT_EQ(copy->health(), 55);
    EXPECT_EQ(copy->level.get(), 3);
    ASSERT_EQ(copy->skills.size(), 1u);
    EXPECT_EQ(copy->skills[0].hash, 17);
    EXPECT_FALSE(client.replication.IsOwned(grey.id()));

    // The client's own player came with the "owned by you" flag.
    ASSERT_NE(client.replication.Owned(), nullptr);
    EXPECT_EQ(client.replication.Owned()->id(), Hero().id());
    EXPECT_EQ(client.replication.Owned()->name(), "Hero1");
    EXPECT_NE(dynamic_cast<TestPlayer*>(client.replication.Owned()), nullptr);

    // What the client makes for itself stays out of the server's range.
    WorldObject* popup = client.objects.Add(std::make_unique<WorldObject>("popup"));
    EXPECT_GE(popup->id(), kFirstClientLocalId);
}

TEST_F(ClientReplicationTest, DeltasGoOutAtTheSendInterval) {
    Creature& c = Spawned(kCreature);
    auto* copy = client.Copy<Creature>(c.id());
    c._health = 90;
    Run();
    EXPECT_EQ(copy->health(), 90);  // the first change of an interval goes at once
    c._health = 80;
    Run();
    EXPECT_EQ(copy->health(), 90);  // 0.02 s after the last send of a 0.1 s interval
    Run(5);
    EXPECT_EQ(copy->health(), 80);

    server.replication.SetSendInterval(c.id(), 0);
    c._health = 70;
    Run();
    c._health = 60;
    Run();
    EXPECT_EQ(copy->health(), 60);
}

TEST_F(ClientReplicationTest, ALateFrameKeepsTheSendSchedule) {
    // The next send falls due one interval after the last was due, not after the late frame that made it:
    // otherwise everything due during a long frame would send together in every later frame.
    auto frame = [&](double dt) {
        server.net.Poll();
        server.Frame(dt);
        client.net.Poll();
        client.Frame(dt);
    };
    Creature& c = Spawned(kCreature);
    auto* copy = client.Copy<Creature>(c.id());
    c._health = 90;
    frame(0.02);  // the first change goes at once, at t; the next send is due at t + 0.1
    ASSERT_EQ(copy->health(), 90);
    c._health = 80;
    for (int i = 0; i < 4; ++i) frame(0.02);
    EXPECT_EQ(copy->health(), 90);
    frame(0.035);  // t + 0.115: 0.015 s late
    EXPECT_EQ(copy->health(), 80);
    c._health = 70;
    frame(0.09);  // t + 0.205: due at t + 0.2, not at t + 0.215
    EXPECT_EQ(copy->health(), 70);

    // Far behind: the schedule starts afresh from the late send instead of sending every frame.
    c._health = 60;
    frame(0.5);
    EXPECT_EQ(copy->health(), 60);
    c._health = 50;
    frame(0.02);
    EXPECT_EQ(copy->health(), 60);
}

TEST_F(ClientReplicationTest, ListChangesReachTheCopyInOrder) {
    Creature& c = Spawned(kCreature);
    auto* copy = client.Copy<Creature>(c.id());
    ItemSlot slot;
    for (int32_t amount : {1, 2, 3}) {
        slot.amount = amount;
        c.inventory.Add(slot);
    }
    Run(6);
    slot.amount = 9;
    c.inventory.Set(0, slot);
    c.inventory.RemoveAt(1);
    c.inventory.Insert(0, slot);
    Run(6);
    ASSERT_EQ(copy->inventory.size(), c.inventory.size());
    for (size_t i = 0; i < c.inventory.size(); ++i) EXPECT_EQ(copy->inventory[i].amount, c.inventory[i].amount);
    c.inventory.Clear();
    Run(6);
    EXPECT_TRUE(copy->inventory.empty());
}

// Keeps one object from every client: the observer policy is the layer's to replace.
class AllBut final : public ObserverPolicy {
public:
    explicit AllBut(ObjectId kept) : kept_(kept) {}
    void CollectObservers(const WorldObject& object, std::span<const net::ConnectionId> inWorld,
                          std::vector<net::ConnectionId>& out) override {
        if (object.id() != kept_) out.assign(inWorld.begin(), inWorld.end());
    }

private:
    ObjectId kept_;
};

TEST_F(ClientReplicationTest, ReferencesResolveInTheClientsWorld) {
    Creature& c = Spawned(kCreature);
    Hero().SetTarget(&c);
    Run(6);
    auto* hero = client.Copy<TestPlayer>(Hero().id());
    EXPECT_EQ(hero->target(), client.Copy(c.id()));

    // A reference to an object the client does not observe reads as none until it is spawned there.
    Creature& unseen = server.Make(kCreature);
    AllBut policy(unseen.id());
    server.replication.SetObserverPolicy(&policy);
    Hero().SetTarget(&unseen);
    Run(6);
    EXPECT_EQ(hero->_target.get(), unseen.id());
    EXPECT_EQ(hero->target(), nullptr);
    server.replication.SetObserverPolicy(nullptr);
    ASSERT_TRUE(Pump([&] { return client.Copy(unseen.id()) != nullptr; }));
    EXPECT_EQ(hero->target(), client.Copy(unseen.id()));
}

TEST_F(ClientReplicationTest, DestroyedAndHiddenObjectsLeaveTheClient) {
    Creature& gone = Spawned(kCreature);
    const ObjectId goneId = gone.id();
    server.objects.Destroy(goneId);
    ASSERT_TRUE(Pump([&] { return client.Copy(goneId) == nullptr; }));
    EXPECT_EQ(client.objects.Find(goneId), nullptr);

    Creature& c = Spawned(kCreature);
    c.Hide();
    ASSERT_TRUE(Pump([&] { return client.Copy(c.id()) == nullptr; }));
    c._health = 33;
    c.Show();
    ASSERT_TRUE(Pump([&] { return client.Copy(c.id()) != nullptr; }));
    EXPECT_EQ(client.Copy<Creature>(c.id())->health(), 33);
    EXPECT_EQ(server.replication.ObserversOf(c.id()).size(), 1u);
}

TEST_F(ClientReplicationTest, ASpawnRightAfterADestroyWaitsForTheDestroyPass) {
    Creature& c = Spawned(kCreature);
    c.Hide();
    server.replication.RebuildObservers();
    server.Frame();  // the destroy goes out
    c.Show();
    c._health = 42;
    server.replication.RebuildObservers();
    server.Frame();  // the spawn goes out
    c._health = 41;
    server.replication.SetSendInterval(c.id(), 0);
    server.Frame();  // and a delta after it

    client.net.Poll();  // all three arrive before the client's world has deleted the old copy
    EXPECT_EQ(client.Copy(c.id()), nullptr);
    client.Frame();
    auto* copy = client.Copy<Creature>(c.id());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->health(), 41);
}

TEST_F(ClientReplicationTest, BroadcastCallsRunTheirClientSideOnTheCopy) {
    Creature& c = Spawned(kCreature);
    auto* copy = client.Copy<Creature>(c.id());
    c.RpcOnDamageReceived(25, DamageType::Crit);
    Skill fireball;
    fireball.hash = 99;
    fireball.level = 2;
    fireball.castTimeEnd = 12.5;
    c.RpcSkillCastStarted(fireball);
    client.net.Poll();
    ASSERT_EQ(copy->calls.damage.size(), 1u);
    EXPECT_EQ(copy->calls.damage[0], (std::pair<int32_t, DamageType>{25, DamageType::Crit}));
    ASSERT_EQ(copy->calls.castsStarted.size(), 1u);
    EXPECT_TRUE(copy->calls.castsStarted[0] == fireball);
    // A dedicated server has no client side to run.
    EXPECT_TRUE(c.calls.damage.empty());
}

TEST_F(ClientReplicationTest, TargetCallsReachTheOwner) {
    Hero().TargetPing(5);
    client.net.Poll();
    EXPECT_EQ(static_cast<TestPlayer*>(client.replication.Owned())->calls.pings, (std::vector<int32_t>{5}));
}

TEST_F(ClientReplicationTest, CommandsRunOnTheServersObject) {
    Creature& c = Spawned(kCreature);
    WorldObject& own = *client.replication.Owned();
    ASSERT_TRUE(client.replication.Command<&Player::CmdSetTarget>(own, c.id()));
    ASSERT_TRUE(client.replication.Command<&Player::CmdCancelAction>(own));
    server.net.Poll();
    EXPECT_EQ(Hero().target(), &c);
    EXPECT_TRUE(Hero().cancelActionRequested);
}

// A pure client's player is a copy: its commands do nothing here, so the input logic must hand them to
// the networking layer.
TEST_F(ClientReplicationTest, TheLocalPlayersInputSendsItsCommandsToTheServer) {
    Monster& wolf = Spawned(kWolf, {3, 0, 0});
    auto& own = *static_cast<Player*>(client.replication.Owned());
    PlayerInput input(own);
    ui::InputState keys;
    keys.SetKey(ui::KeyCode::Tab, true);
    const FrameInput frame{keys, Camera{}};

    input.TargetNearest(frame);
    Run(2);
    EXPECT_EQ(Hero().target(), nullptr);

    input.replication = &client.replication;
    input.TargetNearest(frame);
    Run(2);
    EXPECT_EQ(Hero().target(), &wolf);
}

// The local start asks for the experience multiplier once per slot holding its item; on a pure client
// that must go to the server, which checks its own inventory.
TEST_F(ClientReplicationTest, TheLocalStartAsksTheServerForTheExpMultiplier) {
    RegisterContentFamilies();
    auto source = std::make_shared<MemorySource>();
    source->Add("items/Elixir.json", R"({"kind": "ScriptableItem", "maxStack": 5})");
    source->Add("items/Stone.json", R"({"kind": "ScriptableItem", "maxStack": 5})");
    SetCurrentContent(std::make_shared<Content>(source));
    RegisterLocalPlayerHooks();
    const Item elixir(*ScriptableItem::dict()->FindByName("Elixir"));
    const Item stone(*ScriptableItem::dict()->FindByName("Stone"));
    Hero().inventory.Add(ItemSlot(stone, 1));
    Hero().inventory.Add(ItemSlot(elixir, 5));
    Hero().inventory.Add(ItemSlot(elixir, 1));
    auto& own = *static_cast<Player*>(client.replication.Owned());
    ASSERT_TRUE(Pump([&] { return own.inventory.size() == 3; }));
    // Both ends make the player from the same class template, which names the item.
    for (Player* p : {static_cast<Player*>(&Hero()), &own}) p->expMultiplierItem = DefinitionRef<ScriptableItem>("Elixir");

    test::TempDir dir;
    Preferences prefs(dir.Path() / "prefs.json");
    log::LogCapture log;
    {
        LocalPlayer withoutNetworking(own, prefs);
        withoutNetworking.Start();  // the copy's own command does nothing on a client
        Run(3);
        EXPECT_EQ(Hero().expMultiplier.get(), 1);
    }
    LocalPlayer local(own, prefs);
    local.input().replication = &client.replication;
    local.Start();
    Run(3);
    EXPECT_EQ(Hero().expMultiplier.get(), 2);
    const std::vector<std::string> lines = log.Texts(spdlog::level::info);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Exp increased"), 2);  // one command per slot holding the item
    EXPECT_TRUE(Pump([&] { return own.expMultiplier.get() == 2; }));
}

TEST_F(ClientReplicationTest, ACommandOnAnObjectTheConnectionDoesNotOwnChangesNothing) {
    Creature& c = Spawned(kCreature);
    log::LogCapture log;
    // The creature is not this client's, and not even a player.
    ASSERT_TRUE(client.replication.Command<&Player::CmdRespawn>(*client.Copy(c.id())));
    server.net.Poll();
    EXPECT_EQ(log.Count(spdlog::level::warn), 1u);
    EXPECT_TRUE(
        log.Contains("CmdRespawn on object " + std::to_string(c.id()) + " refused: the connection does not own it"));
    EXPECT_FALSE(Hero().respawnRequested);
    EXPECT_TRUE(client.net.IsConnected());
}

TEST_F(ClientReplicationTest, ACommandWithArgumentsThatDoNotDecodeClosesTheConnection) {
    log::LogCapture log;
    const std::vector<uint8_t> noArgs;
    client.net.Send(net::CommandMsg{Hero().id(), static_cast<net::RemoteMethodId>(RemoteId::CmdUseSkill), noArgs});
    ASSERT_TRUE(Pump([&] { return client.ended.has_value(); }));
    EXPECT_EQ(*client.ended, net::DisconnectReason::Malformed);
    EXPECT_TRUE(log.Contains("CmdUseSkill with malformed arguments"));
    EXPECT_EQ(Hero().currentSkill.get(), -1);
}

TEST_F(ClientReplicationTest, SkillEffectCopiesKnowTheirWorld) {
    // Without a world the server's effect stays put (with one it would look for its buff on the target).
    auto& glow = static_cast<BuffSkillEffect&>(*server.objects.Instantiate(kGlow, {}, {}));
    glow.buffName = "Shield";
    glow.SetTarget(&Hero());
    ASSERT_TRUE(Pump([&] { return client.Copy(glow.id()) != nullptr; }));
    auto* copy = client.Copy<BuffSkillEffect>(glow.id());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->HasWorld());
    EXPECT_EQ(copy->buffName.get(), "Shield");
    EXPECT_EQ(copy->target(), client.replication.Owned());
}

// A second connection that is not (yet) in the world.
class LobbyConnectionTest : public ClientReplicationTest {
protected:
    void SetUp() override {
        ClientReplicationTest::SetUp();
        ASSERT_TRUE(other.net.ConnectLocal(server.net));
        ASSERT_TRUE(PumpUntil(server, {&client, &other}, [&] { return other.connected; }));
    }
    void RunBoth(int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            server.net.Poll();
            server.Frame();
            for (ClientSide* c : {&client, &other}) {
                c->net.Poll();
                c->Frame();
            }
        }
    }
    ClientSide other;
};

TEST_F(LobbyConnectionTest, CommandsNeedALoggedInConnectionInTheWorld) {
    log::LogCapture log;
    ClientReplication& r = other.replication;
    // Not logged in: the message layer drops it.
    other.net.Send(net::CommandMsg{Hero().id(), static_cast<net::RemoteMethodId>(RemoteId::CmdRespawn), {}});
    RunBoth();
    EXPECT_TRUE(log.Contains("needs a logged-in connection"));
    // Logged in but still in the lobby: refused.
    other.net.Send(LoginMsg{"late", std::string(40, '0'), "test"});
    other.net.Send(net::CommandMsg{Hero().id(), static_cast<net::RemoteMethodId>(RemoteId::CmdRespawn), {}});
    RunBoth();
    EXPECT_TRUE(log.Contains("refused: the connection is not in the world"));
    EXPECT_FALSE(Hero().respawnRequested);
    EXPECT_EQ(r.CopyCount(), 0u);  // nothing is spawned on a connection outside the world
    EXPECT_TRUE(other.net.IsConnected());
}

TEST_F(LobbyConnectionTest, AnAddPlayerRequestWithoutFourExtraBytesIsIgnored) {
    log::LogCapture log;
    other.net.Send(LoginMsg{"late", std::string(40, '0'), "test"});
    for (const auto& extra : {std::optional<std::vector<uint8_t>>{}, std::optional(std::vector<uint8_t>{1, 0, 0}),
                              std::optional(std::vector<uint8_t>{1, 0, 0, 0, 0})})
        other.net.Send(net::AddPlayerMsg{extra});
    RunBoth();
    EXPECT_EQ(server.players.size(), 1u);
    EXPECT_TRUE(log.Contains("add-player request with no extra bytes instead of 4; ignored"));
    EXPECT_TRUE(log.Contains("add-player request with 3 extra bytes instead of 4; ignored"));
    EXPECT_TRUE(log.Contains("add-player request with 5 extra bytes instead of 4; ignored"));
    other.replication.RequestAddPlayer(2);
    ASSERT_TRUE(PumpUntil(server, {&client, &other}, [&] { return other.replication.Owned() != nullptr; }));
    EXPECT_EQ(other.replication.Owned()->name(), "Hero2");
    // Both players are on both clients now.
    EXPECT_NE(client.Copy(other.replication.Owned()->id()), nullptr);
    EXPECT_NE(other.Copy(Hero().id()), nullptr);
}

TEST_F(LobbyConnectionTest, LeavingTheWorldTakesTheCopiesAway) {
    other.net.Send(LoginMsg{"late", std::string(40, '0'), "test"});
    other.replication.RequestAddPlayer(2);
    ASSERT_TRUE(PumpUntil(server, {&client, &other}, [&] { return other.Copy(Hero().id()) != nullptr; }));
    const net::ConnectionId otherId = server.replication.OwnerOf(other.replication.Owned()->id());
    server.replication.LeaveWorld(otherId);
    ASSERT_TRUE(PumpUntil(server, {&client, &other}, [&] { return other.replication.CopyCount() == 0; }));
    EXPECT_FALSE(server.replication.IsObservedBy(Hero().id(), otherId));
    // A closed connection drops out of every observer set by itself.
    other.net.Disconnect();
    ASSERT_TRUE(PumpUntil(server, {&client, &other}, [&] { return server.net.ConnectionCount() == 1; }));
    server.Frame();
    EXPECT_FALSE(server.replication.IsInWorld(otherId));
}

}  // namespace
}  // namespace dm::test
