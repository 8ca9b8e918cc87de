// What replication costs the server and what it sends a client.
//
// BM_DeltaAssembly: one server frame's ServerReplication::Update with 1,000 monsters that all changed
// (health and mana, and a skill's cooldown written back to the skill list), each observed by 50 clients:
// every delta written once, copied into the clients' messages, and handed to their links (in-process
// links, so no socket time is counted). /0: 50 clients that all observe everything; /1: 100 clients, each
// observing every other monster, so that no two entries of a client's message lie side by side in the
// frame's buffer (what proximity does at its worst). Target: under 2 ms a frame.
//
// BM_BytesToOneClient: one client over real ENet loopback watches 100 monsters that walk and fight for
// 60 seconds of server time at 60 frames a second, each in a 10-second round: 3 s standing, 3 s walking,
// 4 s fighting a player (two casts of 1 s, each announced at its start and end and written to the skill
// list, and two hits taken, each a health change, a combat time and a damage call). The monsters' frames
// do not run, so their agents do not walk: their movement is modelled as the movement component sends it,
// its whole state (33 bytes with a path, 29 without) in a delta entry of 3 more bytes, when a walk starts
// and when it ends. Target: under 10 KB a second. Reported: message bytes a second with the modelled movement, and the
// ENet wire bytes a second of everything else (ENet's own headers and acknowledgements included).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "client/net/client_replication.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/net/local_connection.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "server/replication/server_replication.h"
#include "world/entity_states.h"
#include "world/monster/monster.h"

namespace {

using namespace dm;

class WolfTemplate final : public Prototype {
public:
    const std::string& Name() const override { return name_; }
    std::unique_ptr<WorldObject> Create() const override {
        auto wolf = std::make_unique<Monster>();
        wolf->aggroRadius = 0;  // no aggro volume: nothing here runs the monsters' own logic
        return wolf;
    }

private:
    std::string name_ = "Wolf";
};
const WolfTemplate kWolf;

// Every connection observes everything, and the observers are never asked again: the benchmarks measure
// deltas, not rebuilds.
class EveryoneForGood final : public ObserverPolicy {
public:
    void CollectObservers(const WorldObject&, std::span<const net::ConnectionId> inWorld,
                          std::vector<net::ConnectionId>& out) override {
        out.assign(inWorld.begin(), inWorld.end());
    }
    double RebuildInterval() const override { return 1e9; }
};

// 100 clients, each observing every other object: object n goes to the clients at even places of the
// list when n is even, at odd places when it is odd.
class EveryOther final : public ObserverPolicy {
public:
    void CollectObservers(const WorldObject& object, std::span<const net::ConnectionId> inWorld,
                          std::vector<net::ConnectionId>& out) override {
        for (size_t i = object.id() % 2; i < inWorld.size(); i += 2) out.push_back(inWorld[i]);
    }
    double RebuildInterval() const override { return 1e9; }
};

// The server's world. The monsters' frames are not run (their skills name no content); the benchmarks
// change their synchronized state the way their state machine would.
struct Server {
    Server() { replication.SetObserverPolicy(&policy); }
    ~Server() { objects.Clear(); }

    std::vector<Monster*> Wolves(int count) {
        std::vector<Monster*> wolves;
        for (int i = 0; i < count; ++i) {
            auto* wolf = static_cast<Monster*>(world.Instantiate(kWolf, {float(i % 100), 0, float(i / 100)}));
            Skill bite;
            bite.hash = 1;
            bite.level = 1;
            wolf->skills.Add(bite);
            wolves.push_back(wolf);
        }
        return wolves;
    }

    ManualClock clock;
    Random random{1};
    World objects{clock, random};
    GameWorld world{objects, {true, false}};
    net::NetServer net;
    EveryoneForGood policy;
    ServerReplication replication{net, world};
};

// Takes what arrives at a client end of an in-process link and throws it away.
net::MessageRegistry& Drain() {
    static net::MessageRegistry registry = [] {
        net::MessageRegistry r;
        r.On<net::SpawnMsg>([](net::Connection&, const net::SpawnMsg&) {}, net::NeedsLogin::No);
        r.On<net::ObjectDeltasMsg>([](net::Connection&, const net::ObjectDeltasMsg&) {}, net::NeedsLogin::No);
        return r;
    }();
    return registry;
}

void BM_DeltaAssembly(benchmark::State& state) {
    log::SetLevel("warning");
    const bool interleaved = state.range(0) == 1;
    const int objects = bench::Smoke() ? 100 : 1000;
    const int clients = (bench::Smoke() ? 5 : 50) * (interleaved ? 2 : 1);
    EveryOther everyOther;  // before the server: the replication layer tells it of the objects the server clears
    Server server;
    if (interleaved) server.replication.SetObserverPolicy(&everyOther);
    std::vector<net::ConnectionId> ids;
    server.net.onConnected = [&](net::Connection& c) { ids.push_back(c.Id()); };
    std::vector<std::unique_ptr<net::LocalConnection>> links;
    for (int i = 0; i < clients; ++i) links.push_back(server.net.AcceptLocal());
    server.net.Poll();
    for (net::ConnectionId id : ids) server.replication.EnterWorld(id);
    std::vector<Monster*> wolves = server.Wolves(objects);
    server.replication.Update();  // the spawns
    for (auto& link : links) link->DeliverArrived(Drain());

    int32_t frame = 0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        server.clock.Advance(0.1);  // one send interval
        ++frame;
        for (Monster* wolf : wolves) {
            wolf->_health = 50 + frame % 50;
            wolf->_mana = 20 + frame % 30;
            Skill bite = wolf->skills[0];
            bite.cooldownEnd = server.clock.Now() + 1.5;
            wolf->skills.Set(0, bite);
        }
        state.ResumeTiming();

        server.replication.Update();

        state.PauseTiming();
        const uint64_t was = links.front()->Traffic().bytesReceived;
        links.front()->DeliverArrived(Drain());
        bytes += links.front()->Traffic().bytesReceived - was;
        for (size_t i = 1; i < links.size(); ++i) links[i]->DeliverArrived(Drain());
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["clients"] = clients;
    state.counters["bytes_per_client_frame"] = benchmark::Counter(double(bytes) / double(state.iterations()));
}
BENCHMARK(BM_DeltaAssembly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Where one monster is in its 10-second round, which starts `offset` seconds early.
struct Round {
    Monster* wolf;
    double offset;
    bool walking = false;
    int castsStarted = 0, castsFinished = 0, hitsTaken = 0;
};

void BM_BytesToOneClient(benchmark::State& state) {
    log::SetLevel("off");  // the client runs no content: its copies' cast calls log that they know no skill
    const int monsters = bench::Smoke() ? 10 : 100;
    const double seconds = bench::Smoke() ? 5 : 60;
    constexpr double kFrame = 1.0 / 60;
    constexpr uint64_t kMoveWithPath = 33 + 3, kMoveStopped = 29 + 3;

    for (auto _ : state) {
        Server server;
        if (!server.net.Start({"127.0.0.1", 0})) state.SkipWithError("cannot listen on loopback");
        MonotonicClock realTime;
        ManualClock clientClock;
        Random clientRandom{2};
        World clientObjects(clientClock, clientRandom, WorldSettings{.firstLocalId = kFirstClientLocalId});
        GameWorld clientWorld(clientObjects, {false, true});
        net::NetClient client(realTime);
        ClientReplication copies(client, clientWorld, [](const std::string&) -> const Prototype* { return &kWolf; });
        net::ConnectionId id = net::kNoConnection;
        server.net.onConnected = [&](net::Connection& c) { id = c.Id(); };
        client.Connect("127.0.0.1", server.net.Port());
        while (!client.IsConnected() || id == net::kNoConnection) {
            server.net.Poll();
            client.Poll();
        }
        server.replication.EnterWorld(id);
        std::vector<Monster*> wolves = server.Wolves(monsters);
        std::vector<Round> rounds;
        for (int i = 0; i < monsters; ++i) rounds.push_back({wolves[i], 10.0 * i / monsters});
        server.replication.Update();
        server.net.Flush();
        while (copies.CopyCount() < size_t(monsters)) {
            server.net.Poll();
            client.Poll();
        }

        const net::Connection& link = *server.net.Find(id);
        const uint64_t bytesBefore = link.Traffic().bytesSent, wireBefore = server.net.WireBytesSent();
        uint64_t movementBytes = 0;
        const double start = server.clock.Now();
        while (server.clock.Now() - start < seconds) {
            server.clock.Advance(kFrame);
            const double now = server.clock.Now();
            for (Round& r : rounds) {
                Monster& w = *r.wolf;
                const double t = std::fmod(now - start + r.offset, 10.0);
                const bool walking = t >= 3 && t < 6;
                if (walking != r.walking) movementBytes += walking ? kMoveWithPath : kMoveStopped;
                r.walking = walking;
                if (t < 6) {
                    w._state = walking ? states::kMoving : states::kIdle;
                    w._target = kNoObject;
                    w.currentSkill = -1;
                    r.castsStarted = r.castsFinished = r.hitsTaken = 0;
                    continue;
                }
                // Fighting: casts start at 6 and 8 s and take 1 s; hits land at 7 and 9 s.
                const double f = t - 6;
                w._target = 1;  // the player it fights, an id the client does not need to know
                Skill bite = w.skills[0];
                if (r.castsStarted < 1 + (f >= 2)) {
                    ++r.castsStarted;
                    w._state = states::kCasting;
                    w.currentSkill = 0;
                    bite.castTimeEnd = now + 1;
                    w.skills.Set(0, bite);
                    w.RpcSkillCastStarted(bite);
                }
                if (r.castsFinished < (f >= 1) + (f >= 3)) {
                    ++r.castsFinished;
                    w._state = states::kIdle;
                    bite.cooldownEnd = now + 0.5;
                    w.skills.Set(0, bite);
                    w.RpcSkillCastFinished(bite);
                    w._mana = w._mana.get() - 5;
                }
                if (r.hitsTaken < (f >= 1) + (f >= 3)) {
                    ++r.hitsTaken;
                    w._health = 100 - 10 * r.hitsTaken;
                    w.lastCombatTime = now;
                    w.RpcOnDamageReceived(10, DamageType::Normal);
                }
            }
            server.net.Poll();
            server.replication.Update();
            server.net.Flush();
            client.Poll();
        }
        const double messageBytes = double(link.Traffic().bytesSent - bytesBefore);
        state.counters["KB_per_s"] = (messageBytes + double(movementBytes)) / seconds / 1000;
        state.counters["KB_per_s_no_movement"] = messageBytes / seconds / 1000;
        state.counters["wire_KB_per_s_no_movement"] = double(server.net.WireBytesSent() - wireBefore) / seconds / 1000;
        client.Disconnect();
        server.net.Stop();
    }
}
BENCHMARK(BM_BytesToOneClient)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
