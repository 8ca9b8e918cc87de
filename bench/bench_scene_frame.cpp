// The frame loop of the scene layer. The point to show: an idle object costs the frame a fixed few
// nanoseconds, whatever the size of the world. Frames advance a manual clock by 1/60 s, so a frame also
// runs 0.83 fixed steps on average, as a server at 60 frames a second does.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_support.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"

namespace {

using dm::ManualClock;
using dm::Random;
using dm::World;
using dm::WorldObject;

constexpr double kFrameTime = 1.0 / 60;

// An object that is worth updating and has nothing to do, like an entity standing still; it touches one
// member per call so the calls cannot be elided.
class IdleObject final : public WorldObject {
public:
    void Update(double) override { ++calls_; }
    void LateUpdate(double) override { ++calls_; }
    void FixedUpdate(double) override { ++calls_; }

private:
    uint64_t calls_ = 0;
};

// An entity nobody observes: it asks to be skipped.
class UnobservedObject final : public WorldObject {
public:
    bool WantsUpdate() const override { return false; }
};

class IdlePrototype final : public dm::Prototype {
public:
    const std::string& Name() const override { return name_; }
    std::unique_ptr<WorldObject> Create() const override { return std::make_unique<IdleObject>(); }

private:
    std::string name_ = "Idle";
};

struct Scene {
    ManualClock clock;
    Random random;
    World world{clock, random};

    void Frame() {
        clock.Advance(kFrameTime);
        world.Frame();
    }
};

template <typename Object>
void Fill(Scene& s, int64_t count) {
    for (int64_t i = 0; i < count; ++i)
        s.world.Add(std::make_unique<Object>())->transform().SetPosition({float(i % 1000), 0, float(i / 1000)});
    s.Frame();  // every object joins and begins
}

void Sizes(benchmark::internal::Benchmark* b) {
    if (dm::bench::Smoke()) {
        b->Arg(1000);
        return;
    }
    b->Arg(1000)->Arg(10000)->Arg(100000);
}

void PerObject(benchmark::State& state) {
    state.counters["per object"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// Target: at most 150 ns per idle object worth updating, linear from 1,000 to 100,000 objects.
void BM_IdleFrame(benchmark::State& state) {
    Scene s;
    Fill<IdleObject>(s, state.range(0));
    for (auto _ : state) s.Frame();
    PerObject(state);
}
BENCHMARK(BM_IdleFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// Target: at most 50 ns per object that declines its update (an unobserved entity), linear.
void BM_UnobservedFrame(benchmark::State& state) {
    Scene s;
    Fill<UnobservedObject>(s, state.range(0));
    for (auto _ : state) s.Frame();
    PerObject(state);
}
BENCHMARK(BM_UnobservedFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// Monsters dying and respawning: each frame destroys the ten oldest objects and instantiates ten new
// ones. Target: the churn adds at most 20 us per frame at every size, so a destroy costs O(1), not O(n).
void BM_FrameWithChurn(benchmark::State& state) {
    Scene s;
    Fill<IdleObject>(s, state.range(0));
    IdlePrototype prototype;
    std::vector<dm::ObjectId> alive;
    for (dm::ObjectId id = 1; id <= dm::ObjectId(state.range(0)); ++id) alive.push_back(id);
    size_t oldest = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            s.world.Destroy(alive[oldest++]);
            alive.push_back(s.world.Instantiate(prototype, {1, 0, 1})->id());
        }
        s.Frame();
    }
    PerObject(state);
}
BENCHMARK(BM_FrameWithChurn)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
