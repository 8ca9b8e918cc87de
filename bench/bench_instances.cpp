// Making and destroying a copy of the shipped dungeon (CanyonCrypt) in a server world with the world
// scene loaded: the copy, its monsters and their destruction once the copy's check finds it empty.
// Target: one making and one destruction each cost the frame at most 5 ms.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "app/commands.h"
#include "areas/instance.h"
#include "bench_support.h"
#include "content/content.h"
#include "content/scene_definition.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "world/game_world.h"
#include "world/scene_loader.h"

namespace dm {
namespace {

void BM_MakeAndDestroyCopy(benchmark::State& state) {
    log::SetLevel(spdlog::level::err);
    app::RegisterAllKinds();
    SetCurrentContent(Content::FromFolder(DROSSMOOR_SOURCE_DIR "/data"));
    ManualClock clock;
    Random random(5);
    World objects(clock, random);
    GameWorld world(objects, {true, false});
    const auto* scenes = SceneDefinition::dict();
    const SceneDefinition* scene = scenes ? scenes->FindByName("Drossmoor") : nullptr;
    if (!scene || !LoadScene(world, *scene).empty()) throw std::runtime_error("the world scene did not load");
    Instance* templ = FindInstanceTemplate(world, "CanyonCrypt");
    if (!templ) throw std::runtime_error("the scene places no CanyonCrypt");
    int32_t key = 1;
    for (auto _ : state) {
        Instance* copy = CreateInstance(world, *templ, key);
        if (!copy) throw std::runtime_error("no copy made");
        clock.Advance(1.0 / 60);
        objects.Frame();  // the copy's first check finds it empty and destroys it with its monsters
        clock.Advance(1.0 / 60);
        objects.Frame();  // the destroy pass
        if (templ->instances.count(key)) throw std::runtime_error("the empty copy stayed");
        key = key % 82 + 1;
    }
    objects.Clear();
}
BENCHMARK(BM_MakeAndDestroyCopy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dm

BENCHMARK_MAIN();
