// A flood beside honest players: one logged-in client sends 20,000 CmdMoved a second to random points
// around it while honest bots play (each a full client: it walks into the plains, fights and loots), in
// one process with the server on loopback ENet and the shipped content. The server's frame is timed
// (its whole Frame: poll, world, replication, flush), the bots' own frames are not.
//   /0  no flood: the baseline;
//   /1  the flood against the budgets as shipped: the flooder is closed once it keeps over them;
//   /2  the flood with its drops forgiven for ever, so that it lasts the whole run: what dropping costs.
// Target: the p99 frame of /1 and /2 at most 2 ms above the p99 of /0. Reported: p50, p99 and the longest
// frame in ms, the messages the server dropped, and whether the flooder was still connected at the end.
// Not timed by the benchmark library: each variant runs once (Iterations(1)) for kMeasureSeconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/bot.h"
#include "app/commands.h"
#include "app/server_session.h"
#include "bench_support.h"
#include "client/net/client_replication.h"
#include "content/scene_definition.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

using namespace dm;
using Clock = std::chrono::steady_clock;

int HonestBots() { return bench::Smoke() ? 2 : 100; }
double MeasureSeconds() { return bench::Smoke() ? 1 : 30; }
constexpr double kServerFps = 60;
constexpr int kFloodPerSecond = 20000;

std::filesystem::path FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drossmoor-flood.XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

std::shared_ptr<nav::NavMesh> WorldMesh() {
    const auto* scenes = SceneDefinition::dict();
    const SceneDefinition* scene = scenes ? scenes->FindByName(app::kWorldScene) : nullptr;
    if (!scene) return nullptr;
    auto built = nav::NavMesh::Build(scene->ToNavGeometry());
    return built ? built.mesh : nullptr;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(values.size())));
    return values[at];
}

void BM_FrameBesideAFlood(benchmark::State& state) {
    const int variant = static_cast<int>(state.range(0));
    log::SetLevel("error");
    app::RegisterAllKinds();
    const std::filesystem::path folder = FreshFolder();
    app::ServerSessionOptions options;
    options.contentDir = std::string(DROSSMOOR_SOURCE_DIR) + "/data";
    options.databaseFile = folder / "Database.sqlite";
    options.port = 0;
    options.bindAddress = "127.0.0.1";
    // Every bot connects from this machine.
    options.connectionsPerAddress = 0;
    options.connects.attemptsPerAddress = {};
    options.lobby.loginLimits.accountsPerAddressPerHour = 0;
    if (variant == 2) options.receive.forgivenDrops = {};
    auto server = std::make_unique<app::ServerSession>(options);
    if (std::string failed = server->Start(); !failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    const std::string address = "127.0.0.1:" + std::to_string(server->Port());
    const auto mesh = WorldMesh();

    std::vector<std::unique_ptr<app::Bot>> bots;
    for (int i = 0; i <= HonestBots(); ++i) {
        app::BotSettings s;
        s.address = address;
        s.account = i == 0 ? "flooder" : "honest" + std::to_string(i);
        s.password = "botpassword";
        s.className = app::ClientSession::ClassNames()[static_cast<size_t>(i) % 3];
        s.session.navMesh = mesh;
        s.seed = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1);
        s.spreadOut = true;
        bots.push_back(std::make_unique<app::Bot>(std::move(s)));
        bots.back()->Start();
    }
    app::Bot& flooder = *bots.front();
    Random random(7);

    const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / kServerFps));
    auto allInWorld = [&] {
        return std::all_of(bots.begin(), bots.end(),
                           [](const auto& b) { return b->session().phase() == app::ClientPhase::World; });
    };
    std::vector<double> frames;
    uint64_t frame = 0;
    auto runFrame = [&](bool measured) {
        const auto begin = Clock::now();
        server->Frame();
        const auto end = Clock::now();
        if (measured) frames.push_back(std::chrono::duration<double>(end - begin).count());
        Player* me = flooder.session().localPlayer();
        if (measured && variant > 0 && me) {
            for (int i = 0; i < kFloodPerSecond / static_cast<int>(kServerFps); ++i) {
                const Vector3 to = me->position() + Vector3{random.Range(-30.f, 30.f), 0, random.Range(-30.f, 30.f)};
                SendCommand<&Player::CmdMoved>(&flooder.session().replication(), *me, to);
            }
        }
        // The bots at 30 frames a second, as the bots face runs them.
        if (frame++ % 2 == 0)
            for (auto& bot : bots) bot->Frame();
        std::this_thread::sleep_until(std::max(begin + frameLength, Clock::now()));
    };

    for (auto _ : state) {
        const auto warmUpEnd = Clock::now() + std::chrono::seconds(bench::Smoke() ? 60 : 120);
        while (!allInWorld() && Clock::now() < warmUpEnd) runFrame(false);
        if (!allInWorld()) {
            state.SkipWithError("not every bot entered the world");
            break;
        }
        const auto measureEnd = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(MeasureSeconds()));
        while (Clock::now() < measureEnd) runFrame(true);
    }
    uint64_t dropped = 0;
    for (net::ConnectionId id : server->net().ConnectionIds())
        if (net::Connection* c = server->net().Find(id)) dropped += c->MessagesDropped();
    state.counters["p50_ms"] = Percentile(frames, 50) * 1e3;
    state.counters["p99_ms"] = Percentile(frames, 99) * 1e3;
    state.counters["max_ms"] = Percentile(frames, 100) * 1e3;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["dropped_by_the_connected"] = static_cast<double>(dropped);
    state.counters["flooder_connected"] = flooder.session().phase() == app::ClientPhase::World ? 1 : 0;
    bots.clear();
    server.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameBesideAFlood)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
