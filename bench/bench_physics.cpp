// Physics queries and the trigger step. The point to show: a query costs what its neighbourhood holds, not what
// the world holds. "SameDensity" grows the world at a fixed density (10,000 colliders per km², the game's world
// of 10,000 colliders over 1 km); "SameNeighbourhood" keeps the same 50 colliders around the query and piles
// ever more far away; "Neighbourhood" keeps the total and crowds the query's surroundings.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "bench_support.h"
#include "engine/physics/physics_world.h"

namespace {

using dm::Quaternion;
using dm::Vector3;
using namespace dm::physics;

constexpr float kDensityPerM2 = 10000.0f / (1000.0f * 1000.0f);

struct Character {
    dm::ObjectId owner;
    Vector3 home;
    Quaternion rotation;
};

struct Scene {
    PhysicsWorld world{PhysicsSettings{10.0f}};
    float side = 0;  // the world spans [-side / 2, side / 2] in x and z
    std::vector<Character> characters;
    std::vector<ColliderId> triggers;
};

float Uniform(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

// Characters as upright capsules and scenery as turned boxes, two to one.
void AddCollider(Scene& s, std::mt19937& rng, dm::ObjectId owner, Vector3 at) {
    Quaternion rotation = Quaternion::AngleAxis(Uniform(rng, -180, 180), Vector3::Up());
    if (owner % 3 != 0) {
        s.world.Add(ColliderDesc::Capsule(owner, {0, 1, 0}, 0.5f, 2).OnLayer(1));
        s.characters.push_back({owner, at, rotation});
    } else {
        s.world.Add(ColliderDesc::Box(owner, {0, 1, 0}, {Uniform(rng, 0.5f, 2), 1, Uniform(rng, 0.5f, 2)}));
    }
    s.world.SetPose(owner, at, rotation);
}

Vector3 RandomSpot(std::mt19937& rng, float side) {
    return {Uniform(rng, -side / 2, side / 2), 0, Uniform(rng, -side / 2, side / 2)};
}

std::unique_ptr<Scene> SpreadScene(int count) {
    auto s = std::make_unique<Scene>();
    s->side = std::sqrt(count / kDensityPerM2);
    std::mt19937 rng(1);
    for (int i = 1; i <= count; ++i) AddCollider(*s, rng, dm::ObjectId(i), RandomSpot(rng, s->side));
    return s;
}

// `cluster` colliders within 5 m of the origin and `background` more, spread over 1 km but at least 50 m away.
std::unique_ptr<Scene> ClusterScene(int cluster, int background) {
    auto s = std::make_unique<Scene>();
    s->side = 1000;
    std::mt19937 rng(2);
    dm::ObjectId owner = 1;
    for (int i = 0; i < cluster; ++i) {
        float angle = Uniform(rng, 0, 6.2831853f), r = 5 * std::sqrt(Uniform(rng, 0, 1));
        AddCollider(*s, rng, owner++, {r * std::cos(angle), 0, r * std::sin(angle)});
    }
    for (int i = 0; i < background; ++i) {
        Vector3 at = RandomSpot(rng, s->side);
        if (at.Magnitude() < 50) continue;
        AddCollider(*s, rng, owner++, at);
    }
    return s;
}

// Building 100,000 colliders takes a while, so each scene is built once and shared by the runs that use it.
template <class Make>
Scene& Cached(int key, Make make) {
    static std::map<int, std::unique_ptr<Scene>> scenes;
    auto& slot = scenes[key];
    if (!slot) slot = make();
    return *slot;
}
Scene& Spread(int count) {
    return Cached(count, [=] { return SpreadScene(count); });
}
Scene& Cluster(int cluster, int background) {
    return Cached(-(cluster * 1000003 + background), [=] { return ClusterScene(cluster, background); });
}

std::vector<Vector3> QuerySpots(const Scene& s, int n) {
    std::mt19937 rng(3);
    std::vector<Vector3> spots(n);
    for (Vector3& p : spots) p = RandomSpot(rng, s.side * 0.9f) + Vector3{0, 1, 0};
    return spots;
}

void Totals(benchmark::internal::Benchmark* b) {
    if (dm::bench::Smoke()) {
        b->Arg(1000);
        return;
    }
    b->Arg(1000)->Arg(10000)->Arg(100000);
}

// Target: under 1 µs per query of radius 5 m, and at 100,000 colliders within 1.5x of the cost at 1,000.
void BM_OverlapSphere_SameDensity(benchmark::State& state) {
    Scene& s = Spread(int(state.range(0)));
    auto spots = QuerySpots(s, 1024);
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto hits = s.world.OverlapSphere(spots[i++ & 1023], 5);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits/query"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_OverlapSphere_SameDensity)->Apply(Totals);

// Target: under 1.5 µs per turned box of 8 x 4 x 8 m (a dungeon room check is larger but rare), flat in the total.
void BM_OverlapBox_SameDensity(benchmark::State& state) {
    Scene& s = Spread(int(state.range(0)));
    auto spots = QuerySpots(s, 1024);
    Quaternion turn = Quaternion::AngleAxis(30, Vector3::Up());
    size_t i = 0;
    for (auto _ : state) {
        auto hits = s.world.OverlapBox(spots[i++ & 1023], {4, 2, 4}, turn);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_OverlapBox_SameDensity)->Apply(Totals);

// A click: from a camera 15 m up and 12 m back, down through the pointer onto the ground, up to 100 m.
// Target: under 2 µs per ray, flat in the total.
void BM_RaycastClick_SameDensity(benchmark::State& state) {
    Scene& s = Spread(int(state.range(0)));
    auto spots = QuerySpots(s, 1024);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        Vector3 target = spots[i++ & 1023];
        Vector3 camera = target + Vector3{0, 15, -12};
        auto hit = s.world.Raycast(camera, target - camera + Vector3{0, -1, 0}, 100);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastClick_SameDensity)->Apply(Totals);

// A ray along the ground, up to 100 m or the first thing in the way: it walks many cells when the way is clear.
// Target: under 5 µs per ray, flat in the total.
void BM_RaycastAlongGround_SameDensity(benchmark::State& state) {
    Scene& s = Spread(int(state.range(0)));
    auto spots = QuerySpots(s, 1024);
    size_t i = 0;
    for (auto _ : state) {
        size_t k = i++ & 1023;
        float angle = float(k) * 0.7f;
        auto hit = s.world.Raycast(spots[k], {std::cos(angle), 0, std::sin(angle)}, 100);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastAlongGround_SameDensity)->Apply(Totals);

// One fixed step with 500 trigger volumes (safe zones, portals, aggro areas of 3 to 8 m) among the colliders,
// after 200 characters have each moved by half a metre. Target: under 250 µs per step, flat in the total.
void BM_TriggerStep_SameDensity(benchmark::State& state) {
    Scene& s = Spread(int(state.range(0)));
    if (s.triggers.empty()) {
        std::mt19937 rng(4);
        for (int t = 0; t < 500; ++t) {
            dm::ObjectId owner = 100000000 + t;
            s.triggers.push_back(
                s.world.Add(ColliderDesc::Sphere(owner, {}, Uniform(rng, 3, 8)).AsTrigger(LayerBit(1))));
            s.world.SetPose(owner, RandomSpot(rng, s.side));
        }
    }
    size_t events = 0, step = 0;
    for (auto _ : state) {
        Vector3 shift{(step++ % 2) ? 0.0f : 0.5f, 0, 0};
        for (size_t c = 0; c < 200; ++c) {
            const Character& who = s.characters[(c * 7919) % s.characters.size()];
            s.world.SetPose(who.owner, who.home + shift, who.rotation);
        }
        events += s.world.Step().size();
    }
    state.counters["events/step"] = double(events) / double(state.iterations());
}
BENCHMARK(BM_TriggerStep_SameDensity)->Apply(Totals);

// The same 50 colliders within 5 m of the query, and 1,000 to 100,000 more at least 50 m away.
// Target: the cost stays within 1.5x from the smallest total to the largest.
void BM_OverlapSphere_SameNeighbourhood(benchmark::State& state) {
    Scene& s = Cluster(50, int(state.range(0)));
    for (auto _ : state) {
        auto hits = s.world.OverlapSphere({0, 1, 0}, 5);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_OverlapSphere_SameNeighbourhood)->Apply(Totals);

void BM_Raycast_SameNeighbourhood(benchmark::State& state) {
    Scene& s = Cluster(50, int(state.range(0)));
    for (auto _ : state) {
        auto hits = s.world.RaycastAll({-6, 1, 0.3f}, {1, 0, 0}, 12);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_Raycast_SameNeighbourhood)->Apply(Totals);

// 10,000 colliders in all, of which 1 to 1,000 crowd the query's 5 m: here the cost must grow with the crowd
// (about linearly: every one of them is tested and returned).
void BM_OverlapSphere_Neighbourhood(benchmark::State& state) {
    int crowd = int(state.range(0));
    Scene& s = Cluster(crowd, 10000 - crowd);
    size_t found = 0;
    for (auto _ : state) {
        auto hits = s.world.OverlapSphere({0, 1, 0}, 5);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits/query"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_OverlapSphere_Neighbourhood)->Apply([](benchmark::internal::Benchmark* b) {
    if (dm::bench::Smoke()) {
        b->Arg(10);
        return;
    }
    b->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
});

}  // namespace

BENCHMARK_MAIN();
