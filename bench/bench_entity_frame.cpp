// Frame cost of idle entities that are worth updating: the agent step, the derived speed, the buff scan,
// the state machine and the hooks, with 1,000 / 10,000 / 100,000 entities.
// Target: at most 150 ns per entity per frame, and linear in the count.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "world/entity.h"
#include "world/game_world.h"

namespace dm {
namespace {

class IdleEntity : public Entity {
public:
    std::string UpdateServer() override {
        if (state() == kIdle) return kIdle;
        return InvalidState(state());
    }
    void UpdateClient() override {}
    void Warp(Vector3 destination) override { agent.Warp(destination); }
    void ResetMovement() override { agent.ResetPath(); }
};

void BM_IdleEntityFrame(benchmark::State& state) {
    log::SetLevel(spdlog::level::warn);
    ManualClock clock;
    Random random(7);
    World objects(clock, random);
    {
        GameWorld world(objects, {true, false});
        const int count = static_cast<int>(state.range(0));
        for (int i = 0; i < count; ++i) {
            // A square grid, one entity every 2 m.
            Vector3 at{static_cast<float>(i % 300) * 2.0f, 0, static_cast<float>(i / 300) * 2.0f};
            world.Spawn(std::make_unique<IdleEntity>(), at);
        }
        clock.Advance(0.016);
        objects.Frame();  // joins and begins every entity
        for (auto _ : state) {
            clock.Advance(0.016);
            objects.Frame();
        }
        // items_per_second is entities per second; its inverse is the cost per entity.
        state.SetItemsProcessed(state.iterations() * count);
        objects.Clear();
    }
}

BENCHMARK(BM_IdleEntityFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dm

BENCHMARK_MAIN();
