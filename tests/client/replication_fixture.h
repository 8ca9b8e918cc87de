#pragma once
// A server world and client worlds joined by the real transport (in-process links or ENet sockets), with
// the templates and the extra call the replication tests use.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/net/client_replication.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "protocol/lobby_messages.h"
#include "server/replication/server_networking.h"
#include "server/replication/server_replication.h"
#include "support/still_entity.h"
#include "world/monster/monster.h"
#include "world/player/player.h"
#include "world/skills/skill_effect.h"

namespace dm::test {

// What reached the client side of an entity's calls.
struct CallLog {
    std::vector<std::pair<int32_t, DamageType>> damage;
    std::vector<Skill> castsStarted;
    std::vector<int32_t> pings;
};

// A plain entity that keeps whatever state it is given.
class Creature : public StillEntity {
public:
    void OnDamageReceivedClient(int32_t amount, DamageType type) override { calls.damage.push_back({amount, type}); }
    void OnSkillCastStartedClient(const Skill& skill) override { calls.castsStarted.push_back(skill); }
    CallLog calls;
};

// A player with a target call of the tests' own, since the game's target calls are still to come.
class TestPlayer : public Player {
public:
    void TargetPing(int32_t n) {
        world().TargetCall<&TestPlayer::TargetPing>(
            *this, [this, n] { calls.pings.push_back(n); }, n);
    }
    void OnDamageReceivedClient(int32_t amount, DamageType type) override { calls.damage.push_back({amount, type}); }
    CallLog calls;
};

inline const RemoteMethodTable& TestMethods() {
    static const RemoteMethodTable table = [] {
        RemoteMethodTable t = GameRemoteMethods();
        t.Add(Remote<&TestPlayer::TargetPing>(static_cast<RemoteId>(0x7F10), "TargetPing", RemoteKind::Target));
        return t;
    }();
    return table;
}

template <typename T>
class TestTemplate final : public Prototype {
public:
    explicit TestTemplate(std::string name, PrototypeNetworking networking = {})
        : name_(std::move(name)), networking_(std::move(networking)) {}
    const std::string& Name() const override { return name_; }
    const PrototypeNetworking& Networking() const override { return networking_; }
    std::unique_ptr<WorldObject> Create() const override {
        auto object = std::make_unique<T>();
        if constexpr (std::is_base_of_v<Entity, T>) object->_healthMax = {100, 0};
        if constexpr (std::is_same_v<T, Monster>) object->aggroRadius = 0;
        if constexpr (std::is_base_of_v<Player, T>) object->audioClipDeath = "Death";
        return object;
    }

private:
    std::string name_;
    PrototypeNetworking networking_;
};

inline const TestTemplate<TestPlayer> kWarrior{"Warrior"};
// A player whose purse and bags only its owner's client is sent.
inline const TestTemplate<TestPlayer> kKeeper{"Keeper", {.ownerOnly = {"gold", "inventory"}}};
inline const TestTemplate<Creature> kCreature{"Creature"};
inline const TestTemplate<Monster> kWolf{"Wolf"};
inline const TestTemplate<BuffSkillEffect> kGlow{"Glow"};
inline const TestTemplate<OneTimeTargetSkillEffect> kFlash{"Flash"};

inline const Prototype* FindTestTemplate(const std::string& name) {
    for (const Prototype* p : std::initializer_list<const Prototype*>{&kWarrior, &kKeeper, &kCreature, &kWolf, &kGlow, &kFlash})
        if (p->Name() == name) return p;
    return nullptr;
}

// The server: a login that lets everyone in, and an add-player handler that makes a player (a Warrior
// unless `playerTemplate` says otherwise) named after the character index.
struct ServerSide {
    explicit ServerSide(GameWorld::Roles roles = {true, false}) : world(objects, roles) {
        net.Messages().On<LoginMsg>([](net::Connection& c, const LoginMsg&) { c.SetAuthenticated(true); },
                                    LoginMsg::kNeedsLogin);
        replication.onAddPlayer = [this](net::Connection& c, int32_t index) {
            auto* player = static_cast<TestPlayer*>(world.Instantiate(*playerTemplate, {float(index), 0, 0}));
            player->SetName("Hero" + std::to_string(index));
            replication.AddPlayer(c.Id(), *player);
            players[c.Id()] = player;
        };
    }
    ~ServerSide() { objects.Clear(); }

    template <typename T>
    T& Make(const TestTemplate<T>& t, Vector3 at = {}) {
        return *static_cast<T*>(world.Instantiate(t, at));
    }
    // One server frame: the world, then interest and replication (or replication alone while every
    // connection observes everything), then out.
    void Frame(double dt = 0.02) {
        clock.Advance(dt);
        objects.Frame();
        if (networking) networking->Update();
        else replication.Update();
        net.Flush();
    }
    // Observers by proximity from now on, cells of a third of `visRange`.
    ServerNetworking& UseInterest(InterestSettings settings) {
        networking.emplace(replication, world, settings);
        return *networking;
    }

    ManualClock clock;
    Random random{1};
    World objects{clock, random};
    GameWorld world;
    net::NetServer net;
    ServerReplication replication{net, world, {.templates = FindTestTemplate}, TestMethods()};
    std::optional<ServerNetworking> networking;
    std::map<net::ConnectionId, TestPlayer*> players;
    const TestTemplate<TestPlayer>* playerTemplate = &kWarrior;
};

// A client; its transport times connects by `netClock` (its own frame clock when none).
struct ClientSide {
    explicit ClientSide(const Clock* netClock = nullptr) : net(netClock ? *netClock : clock) {
        net.onConnected = [this](net::Connection&) { connected = true; };
        net.onDisconnected = [this](net::DisconnectReason r) { ended = r; };
    }
    ~ClientSide() { objects.Clear(); }

    void Frame(double dt = 0.02) {
        clock.Advance(dt);
        objects.Frame();
        replication.Update();
    }
    template <typename T = WorldObject>
    T* Copy(ObjectId id) const {
        return dynamic_cast<T*>(replication.Find(id));
    }

    ManualClock clock;
    Random random{2};
    World objects{clock, random, WorldSettings{.firstLocalId = kFirstClientLocalId}};
    GameWorld world{objects, {false, true}};
    net::NetClient net;
    ClientReplication replication{net, world, FindTestTemplate, TestMethods()};
    bool connected = false;
    std::optional<net::DisconnectReason> ended;
};

// Polls both ends until `done` holds (or a generous deadline passes: it only bounds a failing test).
inline bool PumpUntil(ServerSide& server, const std::vector<ClientSide*>& clients, const std::function<bool()>& done,
                      bool realTime = false) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        server.net.Poll();
        server.Frame();
        for (ClientSide* c : clients) {
            c->net.Poll();
            c->Frame();
        }
        if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Connects every client over ENet to `server` (listening on 127.0.0.1), logs each in and asks for the
// players 1, 2, ... in order; true once every client owns its player.
inline bool JoinOverEnet(ServerSide& server, const std::vector<ClientSide*>& clients) {
    for (ClientSide* c : clients)
        if (!c->net.Connect("127.0.0.1", server.net.Port())) return false;
    auto all = [&](auto&& holds) { return std::all_of(clients.begin(), clients.end(), holds); };
    if (!PumpUntil(server, clients, [&] { return all([](ClientSide* c) { return c->connected; }); }, true))
        return false;
    int32_t index = 1;
    for (ClientSide* c : clients) {
        c->net.Send(LoginMsg{"account", std::string(40, '0'), "test"});
        c->replication.RequestAddPlayer(index++);
    }
    return PumpUntil(
        server, clients, [&] { return all([](ClientSide* c) { return c->replication.Owned() != nullptr; }); }, true);
}

// Flat open ground from (-halfX, -halfZ) to (halfX, halfZ), built once and shared by `worlds` (they all
// run on the test's thread), so that their entities can walk.
inline ::testing::AssertionResult ShareGround(float halfX, float halfZ, std::initializer_list<GameWorld*> worlds) {
    nav::NavGeometry g;
    g.surfaces.push_back({"Ground", {{-halfX, 0, -halfZ}, {halfX, 0, -halfZ}, {halfX, 0, halfZ}, {-halfX, 0, halfZ}}});
    auto built = nav::NavMesh::Build(g);
    if (!built) return ::testing::AssertionFailure() << built.error;
    for (GameWorld* w : worlds) w->SetNavMesh(built.mesh);
    return ::testing::AssertionSuccess();
}

// Connects over the in-process link, logs in and asks for the player with `index`.
inline bool JoinLocally(ServerSide& server, ClientSide& client, int32_t index) {
    if (!client.net.ConnectLocal(server.net)) return false;
    if (!PumpUntil(server, {&client}, [&] { return client.connected; })) return false;
    client.net.Send(LoginMsg{"account" + std::to_string(index), std::string(40, '0'), "test"});
    client.replication.RequestAddPlayer(index);
    return PumpUntil(server, {&client}, [&] { return client.replication.Owned() != nullptr; });
}

}  // namespace dm::test
