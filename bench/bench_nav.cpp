// Navigation mesh build and queries on a world of about one square kilometre: two named terrains side by
// side with a few hundred box obstacles from a seeded generator.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_support.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_path_request.h"

namespace {

using dm::Vector3;
using dm::nav::NavGeometry;
using dm::nav::NavMesh;

struct WorldSize {
    float terrainSide;  // each of the two terrains is a square this wide
    int obstacles;
};

WorldSize Size() { return dm::bench::Smoke() ? WorldSize{60, 20} : WorldSize{700, 400}; }

dm::nav::WalkableSurface Square(const char* name, float x0, float side) {
    return {name, {{x0, 0, 0}, {x0 + side, 0, 0}, {x0 + side, 0, side}, {x0, 0, side}}};
}

NavGeometry World() {
    const WorldSize size = Size();
    NavGeometry g;
    g.surfaces.push_back(Square("RiverPlainsTerrain", 0, size.terrainSide));
    g.surfaces.push_back(Square("ForsakenCanyonTerrain", size.terrainSide, size.terrainSide));
    dm::Random random(20240601);
    for (int i = 0; i < size.obstacles; ++i) {
        Vector3 half{random.Range(1.0f, 6.0f), random.Range(0.5f, 2.0f), random.Range(1.0f, 6.0f)};
        Vector3 center{random.Range(0.0f, 2 * size.terrainSide), half.y, random.Range(0.0f, size.terrainSide)};
        g.obstacles.push_back({"Rock" + std::to_string(i), center, half, random.Range(0.0f, 360.0f)});
    }
    return g;
}

std::shared_ptr<NavMesh> BuildWorld(int threads = 0) {
    dm::nav::NavMeshSettings settings;
    settings.buildThreads = threads;
    auto built = NavMesh::Build(World(), settings);
    return built.mesh;
}

// Built once and shared by the query benchmarks.
NavMesh& WorldMesh() {
    static std::shared_ptr<NavMesh> mesh = BuildWorld();
    return *mesh;
}

std::vector<Vector3> PointsOnMesh(const NavMesh& mesh, int count, uint64_t seed) {
    const WorldSize size = Size();
    dm::Random random(seed);
    std::vector<Vector3> points;
    while (int(points.size()) < count) {
        Vector3 p{random.Range(0.0f, 2 * size.terrainSide), 0, random.Range(0.0f, size.terrainSide)};
        if (auto onMesh = mesh.SamplePosition(p, 3)) points.push_back(*onMesh);
    }
    return points;
}

// Target: the whole world builds in under 2 s with the default settings (threads 0: one per hardware
// thread; monotone partition). One thread and the watershed partition are shown for comparison.
void BM_NavMeshBuild(benchmark::State& state) {
    const dm::nav::NavGeometry world = World();
    dm::nav::NavMeshSettings settings;
    settings.buildThreads = int(state.range(0));
    if (state.range(1) == 1) settings.partition = dm::nav::NavPartition::Watershed;
    dm::log::LogCapture quiet;
    for (auto _ : state) {
        auto built = NavMesh::Build(world, settings);
        if (!built) state.SkipWithError(built.error.c_str());
        state.counters["tiles"] = built ? built.mesh->stats().tiles : 0;
        state.counters["polygons"] = built ? built.mesh->stats().polygons : 0;
    }
}
BENCHMARK(BM_NavMeshBuild)
    ->ArgNames({"threads", "watershed"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(dm::bench::Smoke() ? 1 : 3);

// Target: at least 20,000 paths a second on one core between random points of the world.
void BM_NavMeshFindPath(benchmark::State& state) {
    const NavMesh& mesh = WorldMesh();
    const std::vector<Vector3> points = PointsOnMesh(mesh, 2048, 7);
    size_t i = 0;
    int64_t complete = 0, corners = 0;
    double length = 0;
    for (auto _ : state) {
        dm::nav::NavPath path = mesh.FindPath(points[i % points.size()], points[(i + 1) % points.size()]);
        complete += path.complete;
        corners += int64_t(path.corners.size());
        length += path.Length();
        benchmark::DoNotOptimize(path);
        i += 2;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["complete"] = benchmark::Counter(double(complete) / double(state.iterations()));
    state.counters["corners"] = benchmark::Counter(double(corners) / double(state.iterations()));
    state.counters["metres"] = benchmark::Counter(length / double(state.iterations()));
}
BENCHMARK(BM_NavMeshFindPath);

// No target; the ray test runs for every attack check, so it should stay well below a path's cost.
void BM_NavMeshRaycast(benchmark::State& state) {
    const NavMesh& mesh = WorldMesh();
    const std::vector<Vector3> points = PointsOnMesh(mesh, 2048, 11);
    size_t i = 0;
    for (auto _ : state) {
        // Attack range distances: each point against a point up to 20 m away.
        Vector3 from = points[i % points.size()];
        Vector3 to = from + Vector3{float(i % 41) - 20, 0, float(i % 37) - 18};
        benchmark::DoNotOptimize(mesh.Raycast(from, to));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NavMeshRaycast);

// No target; a click runs one or two path searches through this.
void BM_NavMeshNearestValidDestination(benchmark::State& state) {
    const NavMesh& mesh = WorldMesh();
    const std::vector<Vector3> points = PointsOnMesh(mesh, 2048, 13);
    size_t i = 0;
    for (auto _ : state) {
        Vector3 agent = points[i % points.size()];
        Vector3 click = agent + Vector3{float(i % 61) - 30, 0, float(i % 53) - 26};
        benchmark::DoNotOptimize(mesh.NearestValidDestination(agent, 5, click));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NavMeshNearestValidDestination);

// Target: one frame's share of the searches over frames, at the default budget of 100 iterations, stays
// below 0.1 ms however many searches wait (10 or 10,000 players reporting positions across the world):
// the budget, not the flood, sets the cost of a frame.
void BM_NavMeshPathRequestUpdate(benchmark::State& state) {
    NavMesh& mesh = WorldMesh();
    const std::vector<Vector3> points = PointsOnMesh(mesh, 2048, 17);
    const auto waiting = size_t(state.range(0));
    std::vector<std::shared_ptr<dm::nav::PathRequest>> tickets(waiting);
    size_t next = 0;
    auto ask = [&](size_t slot) {
        tickets[slot] = mesh.RequestPath(points[next % points.size()], points[(next + 1) % points.size()]);
        next += 2;
    };
    for (size_t slot = 0; slot < waiting; ++slot) ask(slot);
    int64_t answered = 0;
    size_t scan = 0;
    for (auto _ : state) {
        mesh.UpdatePathRequests();
        // A few answered tickets a frame are asked again, so the line stays as long as it started.
        for (int k = 0; k < 4; ++k, ++scan)
            if (tickets[scan % waiting]->done()) {
                ++answered;
                ask(scan % waiting);
            }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["asked again/update"] = benchmark::Counter(double(answered) / double(state.iterations()));
}
BENCHMARK(BM_NavMeshPathRequestUpdate)->ArgName("waiting")->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
