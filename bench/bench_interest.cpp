// Interest management: the observer rebuild of one object on the proximity grid, and the grid's whole work
// over one second of server time.
//
// Targets:
// - BM_ObserverRebuild: under 2 us per rebuild with about a dozen players in the nine cells, and the same
//   cost at 100, 1,000 and 10,000 players in the world (the density is kept, the world grows).
// - BM_InterestSecond: 1,000 players walking and 10,000 monsters, as real entities of a server world;
//   every frame (60 a second) the grid follows the world's online players (NetworkProximityGridChecker::
//   Update, what ServerNetworking runs each frame), and every object's observers are collected once a
//   second. At most 5 % of one core: 50 ms of work per second of server time.
// - BM_InterestSecondWired: the same second through the server's real networking frame (ServerNetworking::
//   Update over ServerReplication, one in-process link per player): the grid, the observer rebuilds with
//   their comparison against the observers before, and the spawns and destroys the players' walking
//   causes. Nothing else changes, so there are no deltas. The same target: at most 50 ms a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "bench_support.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/net/local_connection.h"
#include "engine/net/message_registry.h"
#include "engine/net/net_server.h"
#include "engine/net/replication_messages.h"
#include "engine/scene/world.h"
#include "engine/scene/world_object.h"
#include "server/replication/interest_checker.h"
#include "server/replication/server_networking.h"
#include "server/replication/server_replication.h"
#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/player/player.h"

namespace {

using dm::NetworkProximityGridChecker;
using dm::Vector3;
using dm::WorldObject;
using dm::net::ConnectionId;

// A dozen players in nine cells of 33 x 33: one player per 817 square units, whatever their number.
constexpr double kAreaPerPlayer = 9.0 * 33 * 33 / 12;

float WorldSide(int players) { return static_cast<float>(std::sqrt(players * kAreaPerPlayer)); }

Vector3 RandomPoint(dm::Random& random, float side) { return {random.Range(0.0f, side), 0, random.Range(0.0f, side)}; }

void BM_ObserverRebuild(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const float side = WorldSide(players);
    dm::Random random(7);
    NetworkProximityGridChecker checker;
    for (int i = 0; i < players; ++i) checker.Place(static_cast<ConnectionId>(i + 1), RandomPoint(random, side));
    // Objects away from the edges, so that all nine cells around each lie inside the populated world.
    std::vector<std::unique_ptr<WorldObject>> objects;
    for (int i = 0; i < 256; ++i) {
        auto o = std::make_unique<WorldObject>();
        o->transform().SetPosition({random.Range(50.0f, side - 50.0f), 0, random.Range(50.0f, side - 50.0f)});
        objects.push_back(std::move(o));
    }
    std::vector<ConnectionId> out;
    size_t next = 0, observed = 0;
    for (auto _ : state) {
        checker.CollectObservers(*objects[next], {}, out);
        observed += out.size();
        benchmark::DoNotOptimize(out.data());
        next = (next + 1) % objects.size();
    }
    state.counters["observers"] = benchmark::Counter(static_cast<double>(observed) / state.iterations());
}
BENCHMARK(BM_ObserverRebuild)->Arg(100)->Arg(1000)->Arg(10000);

template <typename T>
class Template final : public dm::Prototype {
public:
    explicit Template(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    std::unique_ptr<WorldObject> Create() const override {
        auto object = std::make_unique<T>();
        if constexpr (std::is_same_v<T, dm::Monster>) object->aggroRadius = 0;
        return object;
    }

private:
    std::string name_;
};
const Template<dm::Player> kWalker{"Walker"};
const Template<dm::Monster> kWolf{"Wolf"};

// A server world of real entities (so that the grid walks the world's online players and a rebuild asks
// each object whether it is a hidden entity): players walking straight at 5 units a second, turning back
// at the edges, and monsters standing, all spread evenly.
struct WalkingWorld {
    static constexpr int kFramesPerSecond = 60;

    WalkingWorld() {
        const bool smoke = dm::bench::Smoke();
        const int players = smoke ? 100 : 1000;
        const int monsters = smoke ? 1000 : 10000;
        side = WorldSide(players);
        for (int i = 0; i < players; ++i) {
            auto& p = *static_cast<dm::Player*>(world.Instantiate(kWalker, RandomPoint(random, side)));
            p.SetName("Walker" + std::to_string(i));
            world.onlinePlayers()[p.name()] = &p;
            const float angle = random.Range(0.0f, 6.2831853f);
            walkers.push_back(&p);
            velocities.push_back(Vector3{std::cos(angle), 0, std::sin(angle)} * 5.0f);
            everything.push_back(&p);
        }
        for (int i = 0; i < monsters; ++i) everything.push_back(world.Instantiate(kWolf, RandomPoint(random, side)));
    }
    ~WalkingWorld() { objects.Clear(); }

    // One frame of walking; the world's own work, outside what is measured.
    void Walk() {
        const float dt = 1.0f / kFramesPerSecond;
        clock.Advance(dt);
        for (size_t i = 0; i < walkers.size(); ++i) {
            Vector3 p = walkers[i]->position() + velocities[i] * dt;
            if (p.x < 0 || p.x > side) velocities[i].x = -velocities[i].x;
            if (p.z < 0 || p.z > side) velocities[i].z = -velocities[i].z;
            walkers[i]->transform().SetPosition(p);
        }
    }

    dm::Random random{11};
    dm::ManualClock clock;
    dm::World objects{clock, random};
    dm::GameWorld world{objects, {true, false}};
    float side = 0;
    std::vector<dm::Player*> walkers;
    std::vector<Vector3> velocities;
    std::vector<const WorldObject*> everything;  // the players first, then the monsters
};

void SetCoreShare(benchmark::State& state) {
    // Seconds of work per second of server time: the share of one core.
    state.counters["core_share"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_InterestSecond(benchmark::State& state) {
    WalkingWorld w;
    NetworkProximityGridChecker checker;
    // Each player's connection is its index + 1; the replication layer's OwnerOf is a look-up of this kind.
    std::unordered_map<dm::ObjectId, ConnectionId> owners;
    for (size_t i = 0; i < w.walkers.size(); ++i) owners[w.walkers[i]->id()] = static_cast<ConnectionId>(i + 1);
    const std::function<ConnectionId(dm::ObjectId)> ownerOf = [&owners](dm::ObjectId id) {
        auto it = owners.find(id);
        return it == owners.end() ? dm::net::kNoConnection : it->second;
    };

    std::vector<ConnectionId> out;
    for (auto _ : state) {
        for (int frame = 0; frame < WalkingWorld::kFramesPerSecond; ++frame) {
            state.PauseTiming();
            w.Walk();
            state.ResumeTiming();
            checker.Update(w.world, ownerOf);
        }
        // Every object's observers once.
        for (const WorldObject* o : w.everything) {
            checker.CollectObservers(*o, {}, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    SetCoreShare(state);
}
BENCHMARK(BM_InterestSecond)->Unit(benchmark::kMillisecond);

// ---- the same second through the real wiring ----

// Takes what reaches a client end of an in-process link and throws it away.
const dm::net::MessageRegistry& Drain() {
    static const dm::net::MessageRegistry registry = [] {
        dm::net::MessageRegistry r;
        r.On<dm::net::SpawnMsg>([](dm::net::Connection&, const dm::net::SpawnMsg&) {}, dm::net::NeedsLogin::No);
        r.On<dm::net::DestroyMsg>([](dm::net::Connection&, const dm::net::DestroyMsg&) {}, dm::net::NeedsLogin::No);
        r.On<dm::net::ObjectDeltasMsg>([](dm::net::Connection&, const dm::net::ObjectDeltasMsg&) {},
                                       dm::net::NeedsLogin::No);
        return r;
    }();
    return registry;
}

void BM_InterestSecondWired(benchmark::State& state) {
    dm::log::SetLevel("warning");
    WalkingWorld w;
    dm::net::NetServer server;
    dm::ServerReplication replication(server, w.world);
    dm::ServerNetworking networking(replication, w.world);

    std::vector<dm::net::ConnectionId> ids;
    server.onConnected = [&](dm::net::Connection& c) { ids.push_back(c.Id()); };
    std::vector<std::unique_ptr<dm::net::LocalConnection>> links;
    for (size_t i = 0; i < w.walkers.size(); ++i) links.push_back(server.AcceptLocal());
    server.Poll();
    for (size_t i = 0; i < w.walkers.size(); ++i) replication.AddPlayer(ids[i], *w.walkers[i]);
    uint64_t messages = 0;
    auto drain = [&] {
        for (auto& link : links) {
            const uint64_t was = link->Traffic().messagesReceived;
            link->DeliverArrived(Drain());
            messages += link->Traffic().messagesReceived - was;
        }
    };
    networking.Update();  // the first spawns
    drain();
    messages = 0;

    for (auto _ : state) {
        for (int frame = 0; frame < WalkingWorld::kFramesPerSecond; ++frame) {
            state.PauseTiming();  // the walking and the clients are not the server's networking work
            w.Walk();
            state.ResumeTiming();
            networking.Update();
            state.PauseTiming();
            drain();
            state.ResumeTiming();
        }
    }
    SetCoreShare(state);
    state.counters["spawns_destroys_per_s"] = benchmark::Counter(double(messages) / double(state.iterations()));
    server.Stop();
}
BENCHMARK(BM_InterestSecondWired)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
