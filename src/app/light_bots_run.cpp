/*
 * Runs a crowd of light bots on one thread and sums up how they fared. Settings are built for each
 * bot first, with the hunting grounds and monster names shared among them; a frame loop then
 * starts the bots at a steady rate and steps the started ones. When the time is up, a stop is
 * requested or no bot is left, the bots are told to leave and are stepped a little longer, and the
 * report is printed from the counters they kept. The content must be loaded before the run, since
 * scene and skills are looked up in it.
 */
#include "app/light_bots_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

#include "app/client_session.h"
#include "app/frame_stats.h"
#include "app/hunting_grounds.h"
#include "app/light_bot.h"
#include "app/server_session.h"
#include "app/stop_signal.h"
#include "content/scene_definition.h"
#include "content/scriptable_skill.h"

namespace dm::app {

namespace {

// How near a monster's middle a class casts its attack from: its range counts to the monster's
// collider, about half a unit nearer than its middle.
float AttackDistanceOf(const std::string& className) {
    // The skill is found by name, the class name followed by "Attack", and its range is taken at
    // level 1. Without such a skill the range counts as 2, so the result is 2.5.
    const auto* skills = ScriptableSkill::dict();
    const ScriptableSkill* attack = skills ? skills->FindByName(className + "Attack") : nullptr;
    const float range = attack ? attack->castRange.Get(1) : 2.0f;
    return range + 0.5f;
}

double Ms(double seconds) { return seconds * 1e3; }

// Sums the counters of all bots, prints a line for each one that fell short and returns the exit
// code: 0 only if every bot succeeded.
int Report(const std::vector<std::unique_ptr<LightBot>>& bots, double seconds) {
    std::vector<double> logins, rtts;
    uint64_t casts = 0, deaths = 0, skills = 0, targets = 0, moves = 0, unread = 0;
    int succeeded = 0;
    std::map<std::string, int> errorCounts;
    for (const auto& bot : bots) {
        const LightBotReport& r = bot->report();
        // A negative login time or a round trip of zero means there is no measurement, so it stays
        // out of the percentiles. The count printed with the login line is therefore that of the
        // measured bots, which can be lower than the number run.
        if (r.loginSeconds >= 0) logins.push_back(r.loginSeconds);
        if (r.roundTripMs > 0) rtts.push_back(r.roundTripMs);
        casts += r.castsStarted;
        deaths += r.deaths;
        skills += r.skillsSent;
        targets += r.targetsChosen;
        moves += r.moveReports;
        unread += r.unreadStates;
        for (const auto& e : r.errors) errorCounts[e]++;
        if (bot->Succeeded()) {
            ++succeeded;
            continue;
        }
        std::printf("bot %s failed: %s, %u monster(s) targeted, %u skill request(s), %u cast(s)%s%s\n",
                    r.account.c_str(), r.inWorld ? "entered the world" : "never entered the world", r.targetsChosen,
                    r.skillsSent, r.castsStarted, r.errors.empty() ? "" : ", last error: ",
                    r.errors.empty() ? "" : r.errors.back().c_str());
    }
    std::printf("bots: %d of %zu did what they set out to do in %.0f s (light bots)\n", succeeded, bots.size(), seconds);
    std::printf("login to world: %.0f ms p50, %.0f ms p99, %.0f ms max (%zu bots)\n", Ms(Percentile(logins, 50)),
                Ms(Percentile(logins, 99)), Ms(Percentile(logins, 100)), logins.size());
    std::printf("round trip: %.1f ms p50, %.1f ms p99\n", Percentile(rtts, 50), Percentile(rtts, 99));
    // The full bots' line, so that a load run adds both up; light bots count no kills or loot.
    std::printf("casts started: %llu, kills: 0, corpses looted: 0, deaths: %llu\n",
                static_cast<unsigned long long>(casts), static_cast<unsigned long long>(deaths));
    std::printf("light bots: %llu monster(s) targeted, %llu skill request(s), %llu position report(s), %llu state(s) "
                "that did not read\n",
                static_cast<unsigned long long>(targets), static_cast<unsigned long long>(skills),
                static_cast<unsigned long long>(moves), static_cast<unsigned long long>(unread));
    // The map is ordered by text, so the error lines come out alphabetically.
    for (const auto& [text, n] : errorCounts) std::printf("error (%d bot(s)): %s\n", n, text.c_str());
    std::fflush(stdout);
    return succeeded == static_cast<int>(bots.size()) ? 0 : 1;
}

}  // namespace

int RunLightBots(const LightBotsOptions& o) {
    const auto* scenes = SceneDefinition::dict();
    const SceneDefinition* scene = scenes ? scenes->FindByName(kWorldScene) : nullptr;
    if (!scene) {
        std::fprintf(stderr, "error: the world scene %s did not load\n", kWorldScene);
        return 1;
    }
    // Built once and shared as const by every bot, so that a large crowd does not hold a copy
    // each.
    auto grounds = std::make_shared<const HuntingGrounds>(HuntingGrounds::Of(*scene));
    auto monsters = std::make_shared<std::unordered_set<std::string>>();
    // Areas that share a monster template add its name once, as this is a set.
    for (const auto& area : grounds->areas()) monsters->insert(area.monsterTemplate);

    MonotonicClock clock;
    std::vector<std::unique_ptr<LightBot>> bots;
    for (int i = 0; i < o.count; ++i) {
        LightBotSettings s;
        s.address = o.server;
        s.account = o.prefix + std::to_string(i + 1);
        s.password = o.password;
        if (!o.passwordSalt.empty()) s.passwordSalt = o.passwordSalt;
        // Classes are dealt out in turn: with three classes, bots 0, 1, 2 and 3 get classes 0, 1,
        // 2 and 0.
        const size_t classIndex = static_cast<size_t>(i) % ClientSession::ClassNames().size();
        s.classIndex = static_cast<int32_t>(classIndex);
        s.attackDistance = AttackDistanceOf(ClientSession::ClassNames()[classIndex]);
        // The seed depends on the bot's number alone, so a bot gets the same seed in every run and
        // no two bots share one. The unsigned product may wrap around, which is well defined.
        s.seed = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1);
        s.monsterTemplates = monsters;
        s.grounds = grounds;
        s.spreadOut = o.spreadOut;
        bots.push_back(std::make_unique<LightBot>(std::move(s), clock));
    }

    using Steady = std::chrono::steady_clock;
    const auto begin = Steady::now();
    // The divisor must be above zero; at 30 frames a second a frame lasts about 33 ms.
    const auto frameLength = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / o.fps));
    const auto end = begin + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(o.seconds));
    size_t started = 0;
    std::vector<double> frameSeconds;
    auto lastProgress = begin;
    std::printf("bots: %d light bots against %s for %.0f s\n", o.count, o.server.c_str(), o.seconds);
    std::fflush(stdout);
    while (Steady::now() < end && !StopRequested()) {
        const auto frameBegin = Steady::now();
        const double elapsed = std::chrono::duration<double>(frameBegin - begin).count();
        // The extra one starts the first bot in the very first frame. At 50 connects a second, 0.1
        // s into the run gives 5 + 1 = 6 bots due; after a slow frame the loop below starts all
        // that are overdue at once.
        const size_t due = std::min(bots.size(), static_cast<size_t>(elapsed * o.connectsPerSecond) + 1);
        for (; started < due; ++started) bots[started]->Start();
        const double now = clock.Now();
        for (size_t i = 0; i < started; ++i) bots[i]->Frame(now);
        // Checked only once every bot has been started, because otherwise early failures would end
        // the run before the rest had their turn.
        if (started == bots.size() &&
            std::all_of(bots.begin(), bots.end(), [](const std::unique_ptr<LightBot>& b) { return b->Gone(); })) {
            std::printf("bots: no bot is connected any more; stopping after %.0f s\n", elapsed);
            break;
        }
        if (frameBegin - lastProgress >= std::chrono::seconds(10)) {
            size_t inWorld = 0;
            for (const auto& bot : bots) inWorld += bot->report().inWorld ? 1 : 0;
            std::printf("bots: %.0f s, %zu started, %zu in the world\n", elapsed, started, inWorld);
            std::fflush(stdout);
            lastProgress = frameBegin;
        }
        // Taken before the sleep, so the figures show the work in a frame and not its pacing.
        frameSeconds.push_back(std::chrono::duration<double>(Steady::now() - frameBegin).count());
        // A frame that overran does not sleep, and the next is timed from its own beginning, so
        // lost time is not made up by a burst of short frames.
        std::this_thread::sleep_until(std::max(frameBegin + frameLength, Steady::now()));
    }
    // Leaving takes further frames to complete, so the bots are stepped until all are gone, for 3
    // seconds at most.
    for (size_t i = 0; i < started; ++i) bots[i]->Leave();
    const auto leaveDeadline = Steady::now() + std::chrono::seconds(3);
    for (bool allGone = false; !allGone && Steady::now() < leaveDeadline;) {
        allGone = true;
        const double now = clock.Now();
        for (size_t i = 0; i < started; ++i) {
            bots[i]->Frame(now);
            allGone = allGone && bots[i]->Gone();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const size_t overOneSecond = static_cast<size_t>(
        std::count_if(frameSeconds.begin(), frameSeconds.end(), [](double s) { return s >= 1.0; }));
    std::printf("bot frames: %.1f ms p50, %.1f ms p99, %.0f ms max over %zu frames, %zu of them 1 s or more\n",
                Ms(Percentile(frameSeconds, 50)), Ms(Percentile(frameSeconds, 99)), Ms(Percentile(frameSeconds, 100)),
                frameSeconds.size(), overOneSecond);
    // The time reported includes the leaving, so it can be slightly longer than the run asked for.
    return Report(bots, std::chrono::duration<double>(Steady::now() - begin).count());
}

}  // namespace dm::app
