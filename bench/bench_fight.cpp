// A fight of 1,000 monsters against 1,000 players in one world, with the shipped character classes,
// skills and monsters: casts, hits, deaths, loot, respawns. Each player keeps attacking the monster
// beside it and respawns when it dies; monsters fight back, die, leave loot and come back.
// Target: the server frame at most 4 ms median on one core; the cost per fighting entity is reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/commands.h"
#include "bench_support.h"
#include "content/content.h"
#include "content/object_template.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/world.h"
#include "world/character_classes.h"
#include "world/entity_states.h"
#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/player/player.h"

namespace dm {
namespace {

// Runs a scripted fight on simulated time and reports how long a frame takes in real time. Setup
// loads the content, builds one flat square of ground and places player and monster pairs on a
// grid, taking each template from a look-up that throws when the name is missing. A frame function
// then issues the players' commands, advances the clock and steps the world. It runs untimed until
// the fight is under way, then once per benchmark iteration, and the sorted timings give the
// counters.
const ObjectTemplate& TemplateNamed(const char* name) {
    const auto* templates = ObjectTemplate::dict();
    const ObjectTemplate* t = templates ? templates->FindByName(name) : nullptr;
    if (!t) throw std::runtime_error(std::string("no template ") + name + " in data/");
    return *t;
}

void BM_Fight(benchmark::State& state) {
    log::SetLevel(spdlog::level::err);
    app::RegisterAllKinds();
    SetCurrentContent(Content::FromFolder(DROSSMOOR_SOURCE_DIR "/data"));
    // A smoke run ignores the registered argument and uses 50 pairs.
    const int pairs = bench::Smoke() ? 50 : static_cast<int>(state.range(0));

    ManualClock clock;
    Random random(11);
    World objects(clock, random);
    GameWorld world(objects, {true, false});
    // The ground must cover the whole grid: 1000 pairs give 32 per row and a side of 194, while
    // the last monster stands at x = 189.
    const float side = 2.0f + 6.0f * std::ceil(std::sqrt(static_cast<float>(pairs)));
    nav::NavGeometry ground;
    ground.surfaces.push_back({"RiverPlainsTerrain", {{0, 0, 0}, {side, 0, 0}, {side, 0, side}, {0, 0, side}}});
    world.SetNavMesh(nav::NavMesh::Build(ground).mesh);
    world.startPositions().push_back({{1, 0, 1}, ""});

    const auto& classes = character_classes::kAll;
    const char* monsters[] = {"PlainsWolf", "Bandit"};
    std::vector<Player*> players;
    std::vector<Monster*> foes;
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(pairs))));
    for (int i = 0; i < pairs; ++i) {
        Vector3 at{1.0f + 6.0f * static_cast<float>(i % perRow), 0, 1.0f + 6.0f * static_cast<float>(i / perRow)};
        auto* player = dynamic_cast<Player*>(world.Instantiate(TemplateNamed(classes[i % classes.size()]), at));
        auto* monster = dynamic_cast<Monster*>(world.Instantiate(TemplateNamed(monsters[i % 2]), at + Vector3{2, 0, 0}));
        if (!player || !monster) throw std::runtime_error("templates made no player or monster");
        player->name();
        for (const auto& ref : player->skillTemplates)
            if (const auto* skill = ref.Get()) player->skills.Add(Skill(*skill, clock.Now()));
        player->SetHealth(player->healthMax());
        player->SetMana(player->manaMax());
        players.push_back(player);
        foes.push_back(monster);
    }

    auto frame = [&] {
        for (size_t i = 0; i < players.size(); ++i) {
            Player& p = *players[i];
            // A dead player spends this frame on the respawn command alone and attacks again in a
            // later frame at the earliest.
            if (p.health() == 0) {
                p.CmdRespawn();
                continue;
            }
            // A player in any state but idle gets no new command, so a skill under way is not
            // asked for again.
            if (p.state() != states::kIdle) continue;
            if (p.target() != foes[i]) p.CmdSetTarget(foes[i]->id());
            if (foes[i]->health() > 0) p.CmdUseSkill(0);
        }
        // Each frame advances the clock by the same step however long it really took, so a slow
        // machine simulates the same span.
        clock.Advance(1.0 / 60);
        objects.Frame();
    };
    for (int i = 0; i < 600; ++i) frame();  // ten seconds into the fight: some dead, some looted, some back

    std::vector<double> frameMs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    // With 300 timings this is index 150, the upper of the two middle values.
    double median = frameMs[frameMs.size() / 2];
    state.counters["frame_p50_ms"] = median;
    state.counters["frame_max_ms"] = frameMs.back();
    // Both sides count as fighters: a 4 ms median with 1000 pairs gives 2 us each.
    state.counters["us_per_fighter"] = median * 1000.0 / (2.0 * pairs);
    // Locals are destroyed in reverse order, so the objects are cleared here while the game world
    // still exists.
    objects.Clear();
}

BENCHMARK(BM_Fight)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace dm

BENCHMARK_MAIN();
