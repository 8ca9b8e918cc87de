// Interest management: the observer rebuild of one object on the proximity grid, and the grid's whole work
// over one second of server time.
//
// Targets:
// - BM_ObserverRebuild: under 2 us per rebuild with about a dozen players in the nine cells, and the same
//   cost at 100, 1,000 and 10,000 players in the world (the density is kept, the world grows).
// - BM_InterestSecond: 1,000 players walking and 10,000 monsters; every frame (60 a second) each player's
//   connection is placed on the grid, and every object's observers are rebuilt once a second. At most 5 %
//   of one core: 50 ms of work per second of server time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "engine/core/random.h"
#include "engine/scene/world_object.h"
#include "server/interest_checker.h"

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

void BM_InterestSecond(benchmark::State& state) {
    const bool smoke = dm::bench::Smoke();
    const int players = smoke ? 100 : 1000;
    const int monsters = smoke ? 1000 : 10000;
    const int framesPerSecond = 60;
    const float side = WorldSide(players);
    dm::Random random(11);
    NetworkProximityGridChecker checker;

    struct Walker {
        Vector3 position;
        Vector3 velocity;
    };
    std::vector<Walker> walkers;
    std::vector<std::unique_ptr<WorldObject>> objects;  // the players first, then the monsters
    for (int i = 0; i < players; ++i) {
        const float angle = random.Range(0.0f, 6.2831853f);
        walkers.push_back({RandomPoint(random, side), Vector3{std::cos(angle), 0, std::sin(angle)} * 5.0f});
        objects.push_back(std::make_unique<WorldObject>());
    }
    for (int i = 0; i < monsters; ++i) {
        auto o = std::make_unique<WorldObject>();
        o->transform().SetPosition(RandomPoint(random, side));
        objects.push_back(std::move(o));
    }

    std::vector<ConnectionId> out;
    const float dt = 1.0f / framesPerSecond;
    for (auto _ : state) {
        // One second: the players walk (turning back at the edges), their connections follow them.
        for (int frame = 0; frame < framesPerSecond; ++frame) {
            for (int i = 0; i < players; ++i) {
                Walker& w = walkers[i];
                w.position += w.velocity * dt;
                if (w.position.x < 0 || w.position.x > side) w.velocity.x = -w.velocity.x;
                if (w.position.z < 0 || w.position.z > side) w.velocity.z = -w.velocity.z;
                checker.Place(static_cast<ConnectionId>(i + 1), w.position);
            }
        }
        for (int i = 0; i < players; ++i) objects[i]->transform().SetPosition(walkers[i].position);
        // Every object's observers once.
        for (const auto& o : objects) {
            checker.CollectObservers(*o, {}, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Seconds of work per second of server time: the share of one core.
    state.counters["core_share"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InterestSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
