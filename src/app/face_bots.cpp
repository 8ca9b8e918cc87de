// drossmoor bots: headless scripted players in one process, for end-to-end tests and load runs. Each bot
// is a full client (ENet, clock synchronisation, login, lobby, replication) with its own account.
#include <algorithm>
#include <sys/resource.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/bot.h"
#include "app/commands.h"
#include "app/faces.h"
#include "app/frame_stats.h"
#include "app/hunting_grounds.h"
#include "app/light_bots_run.h"
#include "app/server_session.h"
#include "areas/instance.h"
#include "areas/portal.h"
#include "app/stop_signal.h"
#include "content/scene_definition.h"
#include "engine/core/log.h"
#include "world/guild_system.h"
#include "world/npc/npc_template.h"

namespace dm::app {

namespace {

// One instance is filled by the command line and then read by the run. Most defaults stand both
// here and as default_val in AddBotsFace, so a changed default has to be changed in both places.
struct BotsFaceOptions {
    std::string server;
    int count = 10;
    double seconds = 60;
    std::string prefix = "bot";
    std::string password = "botpassword";
    std::string content;
    std::string passwordSalt;
    double connectsPerSecond = 50;
    double fps = 30;
    bool spreadOut = false;
    bool trade = false;
    bool craft = false;
    bool parties = false;
    bool chat = false;
    bool guilds = false;
    bool storage = false;
    bool upgrade = false;
    bool pets = false;
    bool shop = false;
    bool quests = false;
    bool mall = false;
    bool dungeon = false;
    bool light = false;
    std::string logLevel = "warning";
};

// Every bot is a UDP socket of its own.
void RaiseOpenFileLimit(int bots) {
    // When the limit can't be read the run goes on with whatever limit the process already has.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // The surplus leaves room for descriptors that are not bot sockets: 1000 bots ask for 1256.
    const rlim_t wanted = static_cast<rlim_t>(bots) + 256;
    if (limit.rlim_cur >= wanted) return;
    // The soft limit can't go above the hard one, so with a hard limit of 1024 those 1000 bots get
    // 1024 and not 1256. A soft limit that is already high enough is never lowered, because of the
    // return above.
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Null both when no scenes are loaded and when none carries the name, so callers need a single
// check. The content has to be loaded first.
const SceneDefinition* WorldScene() {
    const auto* scenes = SceneDefinition::dict();
    return scenes ? scenes->FindByName(kWorldScene) : nullptr;
}

// Null when the build fails. RunBots treats that like a missing world scene and ends the run.
std::shared_ptr<nav::NavMesh> BuildWorldMesh(const SceneDefinition& scene) {
    auto built = nav::NavMesh::Build(scene.ToNavGeometry());
    return built ? built.mesh : nullptr;
}

// The template of the town's storage keeper (data/templates/npcs).
constexpr const char* kStorageKeeperTemplate = "StorageKeeper";

// Where the scene's first storage keeper stands (an object of the StorageKeeper template); none without.
// The canyon's dungeon as a bot walks it: its portal's place, and from the entry to the way out.
constexpr const char* kDungeonPortalTemplate = "CanyonCryptPortal";
// Follows a chain: the placed portal, the instance its template names, the placement of that name,
// and that placement's template. A missing link leaves a null pointer that is carried down to a
// single check, and the result is then empty.
std::optional<BotDungeonPlan> DungeonPlanOf(const SceneDefinition& scene) {
    const ScenePlacement* portal = nullptr;
    // There is no break, so with several portals of this template the last one placed counts.
    for (const auto& placed : scene.objects)
        if (placed.objectTemplate.Name() == kDungeonPortalTemplate) portal = &placed;
    // The template was found by its name, which doesn't prove its type. The cast gives null when
    // the type is another one, and the next lines pass that null on.
    const auto* portalTemplate = portal ? dynamic_cast<const PortalToInstanceTemplate*>(portal->objectTemplate.Get()) : nullptr;
    const ScenePlacement* dungeon = portalTemplate ? scene.PlacementNamed(portalTemplate->instanceTemplate) : nullptr;
    const auto* dungeonTemplate = dungeon ? dynamic_cast<const InstanceTemplate*>(dungeon->objectTemplate.Get()) : nullptr;
    if (!dungeonTemplate || !dungeonTemplate->collider) return std::nullopt;
    // The values follow the member order of BotDungeonPlan. The second is the offset from the
    // entry to the middle of the collider, not a world position. The third lies half the bounds'
    // depth plus one below the placement's z: at z 200 with bounds 40 deep it is 200 - 20 - 1 =
    // 179. The teleporter stays empty until the loop below finds one.
    BotDungeonPlan plan{portal->position, dungeonTemplate->collider->center - dungeonTemplate->entry,
                        dungeon->position.z - dungeonTemplate->boundsSize.z * 0.5f - 1, std::nullopt};
    // An NPC far from the portal whose teleport lands near it (the town's teleporter to the canyon camp).
    for (const auto& placed : scene.objects) {
        // Both distances are measured from the portal. An NPC 400 away whose teleport lands 30
        // away is taken, while one standing 60 away is skipped, since walking to it would bring
        // the bot near the portal anyway.
        const auto* npc = dynamic_cast<const NpcTemplate*>(placed.objectTemplate.Get());
        if (!npc || !npc->values.teleportTo || Distance(placed.position, portal->position) < 100) continue;
        // A later match replaces an earlier one. Without a match the plan is still returned, with
        // no teleporter in it.
        if (Distance(npc->values.teleportTo->position, portal->position) < 100) plan.teleporter = placed.position;
    }
    return plan;
}

// The first placement in scene order wins, and the search goes by template name alone. Empty when
// the scene places no such object.
std::optional<Vector3> StorageKeeperOf(const SceneDefinition& scene) {
    for (const auto& placed : scene.objects)
        if (placed.objectTemplate.Name() == kStorageKeeperTemplate) return placed.position;
    return std::nullopt;
}

double Ms(double seconds) { return seconds * 1e3; }

// The bots' guild: the prefix's letters, digits and underscores, then "Guild", within the name rule.
std::string GuildNameFor(const std::string& prefix) {
    // A prefix without a single usable character still gives a name, plain "Guild".
    std::string name;
    // The loop variable is unsigned because isalnum is undefined for negative values, which a
    // plain char can hold for bytes above 127. The test against 0x80 also drops letters that only
    // the current locale knows. "load-test" becomes "loadtest".
    for (unsigned char c : prefix)
        if ((std::isalnum(c) || c == '_') && c < 0x80) name += static_cast<char>(c);
    // The 5 is the length of "Guild": the prefix is cut and not the ending, so the whole never
    // exceeds NameMaxLength.
    return name.substr(0, GuildSystem::NameMaxLength - 5) + "Guild";
}

// The end of the run: one line per bot that failed, then the totals.
int Report(std::vector<std::unique_ptr<Bot>>& bots, double seconds, const GuildPlan* guildPlan, bool withStorage,
           bool withMall, bool withUpgrade, bool withDungeon) {
    // These samples come only from bots that have a value to give, so each list can be shorter
    // than the number of bots.
    std::vector<double> logins, rtts, losses;
    uint64_t casts = 0, kills = 0, loots = 0, deaths = 0, trades = 0, crafts = 0, partiesJoined = 0;
    uint64_t chatSent = 0, chatReceived = 0, guildMembers = 0;
    std::map<std::string, uint64_t> chatByChannel;
    uint64_t purchases = 0;
    uint64_t questsAccepted = 0, questsCompleted = 0;
    int64_t experienceGained = 0, levelsGained = 0, goldGained = 0;
    BotStorageReport storage;
    BotMallReport mall;
    BotUpgradeReport upgrade;
    BotPetsReport pets;
    BotDungeonReport dungeon;
    BotLinkReport link;
    uint32_t botsReconnected = 0, botsDisconnected = 0;
    int succeeded = 0;
    std::map<std::string, int> errorCounts;
    for (auto& bot : bots) {
        const BotReport& r = bot->report();
        // A negative time marks a bot without a measured login. Leaving it out keeps it from
        // pulling the percentiles down, and the count printed beside them shows how many bots they
        // rest on.
        if (r.loginSeconds >= 0) logins.push_back(r.loginSeconds);
        if (r.roundTripMs > 0) rtts.push_back(r.roundTripMs);
        // Loss arrives as a fraction and is reported in percent: 0.02 becomes 2. Bots that never
        // entered the world would add values that say nothing about play.
        if (r.inWorld) losses.push_back(r.packetLoss * 100);
        casts += r.castsStarted;
        kills += r.kills;
        experienceGained += r.experienceGained;
        levelsGained += r.levelsGained;
        goldGained += r.goldGained;
        loots += r.loots;
        deaths += r.deaths;
        trades += r.trades;
        crafts += r.crafts;
        partiesJoined += r.partiesJoined;
        chatSent += r.chat.linesSent;
        chatReceived += r.chat.Received();
        // The map sorts by channel name, so the chat line lists the channels in the same order
        // from run to run.
        for (const auto& [channel, n] : r.chat.received) chatByChannel[channel] += n;
        guildMembers += r.guildMember ? 1 : 0;
        storage.dailyClaims += r.storage.dailyClaims;
        storage.storageBought += r.storage.storageBought;
        storage.deposits += r.storage.deposits;
        storage.withdrawals += r.storage.withdrawals;
        storage.itemsStored += r.storage.itemsStored;
        storage.itemsTakenBack += r.storage.itemsTakenBack;
        upgrade.attempts += r.upgrade.attempts;
        upgrade.successes += r.upgrade.successes;
        upgrade.failures += r.upgrade.failures;
        dungeon.entered += r.dungeon.entered;
        dungeon.left += r.dungeon.left;
        dungeon.fought += r.dungeon.fought;
        purchases += r.purchases;
        mall.purchases += r.mall.purchases;
        mall.coinsSpent += r.mall.coinsSpent;
        pets.summons += r.pets.summons;
        pets.petFights += r.pets.petFights;
        pets.rides += r.pets.rides;
        questsAccepted += r.questsAccepted;
        questsCompleted += r.questsCompleted;
        link.reconnects += r.link.reconnects;
        link.ownSnapBacks += r.link.ownSnapBacks;
        link.seenSnapBacks += r.link.seenSnapBacks;
        // This is the one link figure that is a maximum and not a sum.
        link.largestSnapBack = std::max(link.largestSnapBack, r.link.largestSnapBack);
        // Counts bots, while link.reconnects counts events: one bot reconnecting three times and
        // another once gives 4 reconnects by 2 bots.
        botsReconnected += r.link.reconnects > 0 ? 1 : 0;
        botsDisconnected += r.disconnected ? 1 : 0;
        for (const auto& e : r.errors) errorCounts[e]++;
        if (bot->Succeeded()) {
            ++succeeded;
            continue;
        }
        // The last two arguments are both empty strings for a bot without errors, so the line then
        // simply ends after the position. back() is reached only when the list has an entry.
        std::printf("bot %s failed: %s, %u monster(s) targeted, %u skill request(s), %u cast(s), last at (%.0f, %.0f)%s%s\n",
                    r.account.c_str(), r.inWorld ? "entered the world" : "never entered the world", r.targetsChosen,
                    r.skillsSent, r.castsStarted, r.lastPosition.x, r.lastPosition.z,
                    r.errors.empty() ? "" : ", last error: ", r.errors.empty() ? "" : r.errors.back().c_str());
    }
    std::vector<double> loginsSorted = logins, rttsSorted = rtts;
    std::printf("bots: %d of %zu did what they set out to do in %.0f s\n", succeeded, bots.size(), seconds);
    std::printf("login to world: %.0f ms p50, %.0f ms p99, %.0f ms max (%zu bots)\n", Ms(Percentile(loginsSorted, 50)),
                Ms(Percentile(loginsSorted, 99)), Ms(Percentile(loginsSorted, 100)), logins.size());
    std::printf("round trip: %.1f ms p50, %.1f ms p99\n", Percentile(rttsSorted, 50), Percentile(rttsSorted, 99));
    std::printf("datagrams lost (ENet's estimate): %.0f %% p50, %.0f %% p99\n", Percentile(losses, 50),
                Percentile(losses, 99));
    std::printf("connections: %u reconnect(s) by %u bot(s), %u bot(s) disconnected for good\n", link.reconnects,
                botsReconnected, botsDisconnected);
    std::printf("snap-backs: %u own, %u seen on others, largest %.1f m\n", link.ownSnapBacks, link.seenSnapBacks,
                link.largestSnapBack);
    std::printf("casts started: %llu, kills: %llu, corpses looted: %llu, deaths: %llu\n",
                static_cast<unsigned long long>(casts), static_cast<unsigned long long>(kills),
                static_cast<unsigned long long>(loots), static_cast<unsigned long long>(deaths));
    std::printf("gained: %lld experience, %lld level(s), %lld gold\n", static_cast<long long>(experienceGained),
                static_cast<long long>(levelsGained), static_cast<long long>(goldGained));
    // Each exchange is counted by both of its sides.
    std::printf("trades: %llu, crafts: %llu\n", static_cast<unsigned long long>(trades / 2),
                static_cast<unsigned long long>(crafts));
    std::printf("parties joined: %llu\n", static_cast<unsigned long long>(partiesJoined));
    if (chatSent > 0 || chatReceived > 0) {
        std::printf("chat: %llu line(s) sent, %llu received", static_cast<unsigned long long>(chatSent),
                    static_cast<unsigned long long>(chatReceived));
        for (const auto& [channel, n] : chatByChannel)
            std::printf(", %s %llu", channel.c_str(), static_cast<unsigned long long>(n));
        std::printf("\n");
    }
    // The plan exists only when guilds were asked for, so the null pointer doubles as the switch
    // for this line.
    if (guildPlan)
        std::printf("guild %s: %llu member(s) of %zu bots\n", guildPlan->guildName.c_str(),
                    static_cast<unsigned long long>(guildMembers), bots.size());
    if (withStorage)
        std::printf("daily rewards claimed: %u, storage bought: %u, gold deposits: %u, withdrawals: %u, items stored: %u, "
                    "taken back: %u\n",
                    storage.dailyClaims, storage.storageBought, storage.deposits, storage.withdrawals, storage.itemsStored,
                    storage.itemsTakenBack);
    if (withUpgrade)
        std::printf("upgrade attempts: %u, successful: %u, failed: %u\n", upgrade.attempts, upgrade.successes,
                    upgrade.failures);
    std::printf("pets summoned: %u, pet fights: %u, mounts ridden: %u\n", pets.summons, pets.petFights, pets.rides);
    if (withDungeon)
        std::printf("dungeon copies entered: %u, left: %u, monsters fought there: %u\n", dungeon.entered, dungeon.left,
                    dungeon.fought);
    std::printf("purchases at merchants: %llu\n", static_cast<unsigned long long>(purchases));
    if (withMall)
        std::printf("item mall purchases: %u, coins spent: %lld\n", mall.purchases,
                    static_cast<long long>(mall.coinsSpent));
    std::printf("quests accepted: %llu, completed: %llu\n", static_cast<unsigned long long>(questsAccepted),
                static_cast<unsigned long long>(questsCompleted));
    for (const auto& [text, n] : errorCounts) std::printf("error (%d bot(s)): %s\n", n, text.c_str());
    std::fflush(stdout);
    // One failed bot is enough for exit code 1: 99 of 100 is a failed run. The comparison is with
    // all bots created, including those whose start never came due.
    return succeeded == static_cast<int>(bots.size()) ? 0 : 1;
}

// Runs in stages: load the content, create all bots, start them gradually while giving each a
// frame in turn, let them leave, then report. Returns 2 for an unknown log level, 1 when content
// or world scene can't be used, and otherwise what Report or the light run returns.
int RunBots(const BotsFaceOptions& o) {
    if (!log::SetLevel(o.logLevel)) {
        std::fprintf(stderr, "error: unknown log level %s\n", o.logLevel.c_str());
        return 2;
    }
    // The main loop polls StopRequested, so an interrupted run still goes through leaving and the
    // report.
    InstallStopSignals();
    // Has to come before the first bot opens its socket.
    RaiseOpenFileLimit(o.count);
    // WorldScene and the class names below read the loaded content, so nothing that uses them may
    // move above this line.
    if (!LoadCheckedContent(o.content.empty() ? DefaultContentDir() : o.content)) return 1;
    // Light bots branch off before the mesh and the hunting grounds are built, so a light run
    // doesn't pay for them. Only the options listed here reach it, by position, so their order has
    // to match the receiving type.
    if (o.light)
        return RunLightBots({o.server, o.count, o.seconds, o.prefix, o.password, o.passwordSalt, o.connectsPerSecond,
                             o.fps, o.spreadOut});
    // One mesh and one map of the hunting grounds for every bot: they walk the same world, on one thread.
    const SceneDefinition* scene = WorldScene();
    auto mesh = scene ? BuildWorldMesh(*scene) : nullptr;
    // One check covers a missing scene and a failed build. A mesh exists only if the scene did,
    // which is why the code below dereferences scene without asking again.
    if (!mesh) {
        std::fprintf(stderr, "error: the world scene %s did not load\n", kWorldScene);
        return 1;
    }
    auto grounds = std::make_shared<const HuntingGrounds>(HuntingGrounds::Of(*scene));
    // The first bot founds the guild, the others join it.
    std::shared_ptr<GuildPlan> guildPlan;
    if (o.guilds) {
        guildPlan = std::make_shared<GuildPlan>();
        guildPlan->guildName = GuildNameFor(o.prefix);
        // Has to equal the account name the loop below gives to index 0, the same bot that gets
        // guildFounder.
        guildPlan->founder = o.prefix + "1";
        if (!scene->startPositions.empty()) guildPlan->town = scene->startPositions.front().position;
    }
    const std::optional<Vector3> keeper = StorageKeeperOf(*scene);
    // Worked out even without the dungeon option, but handed to the bots only with it.
    const std::optional<BotDungeonPlan> dungeonPlan = DungeonPlanOf(*scene);
    std::vector<std::unique_ptr<Bot>> bots;
    for (int i = 0; i < o.count; ++i) {
        BotSettings s;
        s.address = o.server;
        // Accounts count from 1 while i counts from 0: with the prefix "bot" the first is bot1.
        s.account = o.prefix + std::to_string(i + 1);
        s.password = o.password;
        // Classes are dealt out in turn. With three classes, bots 1, 4 and 7 share the first. The
        // list must have at least one entry, or the remainder would divide by zero.
        s.className = ClientSession::ClassNames()[static_cast<size_t>(i) % ClientSession::ClassNames().size()];
        s.session.navMesh = mesh;
        s.grounds = grounds;
        // Without the option the login keeps the session's own default salt instead of being given
        // an empty one.
        if (!o.passwordSalt.empty()) s.session.login.passwordSalt = o.passwordSalt;
        // The product wraps modulo 2^64, and because the factor is odd no two bots get the same
        // seed. It depends on the number alone, so a bot has the same seed in every run. Counting
        // from 1 keeps the first seed from being 0.
        s.seed = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1);
        s.spreadOut = o.spreadOut;
        // Pairs in order of their numbers: 1 invites 2, 3 invites 4, ...; an odd last bot trades with nobody.
        if (o.trade && (i % 2 == 1 || i + 1 < o.count)) {
            // Even indexes invite. Index 0 is bot 1 and gets partner 0 + 2 = 2, and index 1 is bot
            // 2 and gets partner 1. With five bots index 4 fails the condition above, so it has no
            // partner.
            s.tradeInviter = i % 2 == 0;
            s.tradePartner = o.prefix + std::to_string(s.tradeInviter ? i + 2 : i);
        }
        s.craft = o.craft;
        s.parties = o.parties;
        s.chat = o.chat;
        s.guildPlan = guildPlan;
        s.guildFounder = i == 0;
        s.storage = o.storage;
        s.mall = o.mall;
        s.storageKeeper = keeper;
        s.upgrade = o.upgrade;
        s.shop = o.shop;
        s.pets = o.pets;
        if (o.shop || o.pets) s.shops = FindShops(*scene);
        s.quests = o.quests;
        if (o.dungeon) s.dungeon = dungeonPlan;
        // The bot is only created here. Start follows in the main loop when its turn comes.
        bots.push_back(std::make_unique<Bot>(std::move(s)));
    }

    using Clock = std::chrono::steady_clock;
    // Taken after the set-up, so loading content and building the mesh don't use up the playing
    // time.
    const auto begin = Clock::now();
    const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.fps));
    const auto end = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    // Bots below this index have been started. Frames and leaving go only to them.
    size_t started = 0;
    auto lastProgress = begin;
    // How long each of this process's frames took: a process whose frames run late acknowledges late, and
    // a frame of seconds starves every bot in it of its server's traffic (a load run's bots, not its server,
    // then lose their connections).
    std::vector<double> frameSeconds;
    std::printf("bots: %d against %s for %.0f s\n", o.count, o.server.c_str(), o.seconds);
    std::fflush(stdout);
    while (Clock::now() < end && !StopRequested()) {
        const auto frameBegin = Clock::now();
        const double elapsed = std::chrono::duration<double>(frameBegin - begin).count();
        // Connects are spread out, as players arrive, not as one stampede.
        const size_t due = std::min(bots.size(), static_cast<size_t>(elapsed * o.connectsPerSecond) + 1);
        for (; started < due; ++started) bots[started]->Start();
        for (size_t i = 0; i < started; ++i) bots[i]->Frame();
        // Once every bot has started and none is connected any more, waiting out --seconds helps nobody.
        if (started == bots.size() &&
            std::all_of(bots.begin(), bots.end(), [](const std::unique_ptr<Bot>& b) { return b->Gone(); })) {
            std::printf("bots: no bot is connected any more (the server could not be reached or ended every "
                        "connection); stopping after %.0f s\n",
                        elapsed);
            std::fflush(stdout);
            break;
        }
        // Measured from the last progress line, so a slow frame delays the next line but doesn't
        // cause several at once.
        if (frameBegin - lastProgress >= std::chrono::seconds(10)) {
            int inWorld = 0;
            for (auto& bot : bots) inWorld += bot->report().inWorld ? 1 : 0;
            std::printf("bots: %.0f s, %zu started, %d in the world\n", elapsed, started, inWorld);
            std::fflush(stdout);
            lastProgress = frameBegin;
        }
        // Taken before the sleep, so it is the working time of the frame and not the distance
        // between frames.
        frameSeconds.push_back(std::chrono::duration<double>(Clock::now() - frameBegin).count());
        // A frame that overran goes straight on to the next. Lost time isn't caught up, since the
        // next frame measures from its own beginning: at 30 fps a frame may take about 33 ms, and
        // after one of 50 ms the next begins at once.
        std::this_thread::sleep_until(std::max(frameBegin + frameLength, Clock::now()));
    }
    const size_t overOneSecond = static_cast<size_t>(
        std::count_if(frameSeconds.begin(), frameSeconds.end(), [](double s) { return s >= 1.0; }));
    std::printf("bot frames: %.1f ms p50, %.1f ms p99, %.0f ms max over %zu frames, %zu of them 1 s or more\n",
                Ms(Percentile(frameSeconds, 50)), Ms(Percentile(frameSeconds, 99)), Ms(Percentile(frameSeconds, 100)),
                frameSeconds.size(), overOneSecond);
    // Leaving: every bot says goodbye and waits (a little) for the server's acknowledgement.
    for (size_t i = 0; i < started; ++i) bots[i]->Leave();
    // One second longer than the client's disconnect grace, which bounds the wait when a server no
    // longer answers.
    const auto leaveDeadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(net::NetClient::kDisconnectGraceSeconds + 1));
    // Ends with the first pass that finds every started bot gone, or at the deadline.
    for (bool allGone = false; !allGone && Clock::now() < leaveDeadline;) {
        allGone = true;
        for (size_t i = 0; i < started; ++i) {
            // Called for each started bot before the flag is looked at, so one bot still waiting
            // doesn't stop the others from getting their frames.
            bots[i]->Frame();
            allGone = allGone && bots[i]->Gone();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The time passed on includes the leaving stage, so the report can show slightly more than the
    // seconds asked for. The guild plan is lent as a plain pointer, null without guilds.
    return Report(bots, std::chrono::duration<double>(Clock::now() - begin).count(), guildPlan.get(), o.storage,
                  o.mall, o.upgrade, o.dungeon);
}

}  // namespace

// CLI11 keeps references to the option fields and writes them while parsing, after this function
// has returned, so they can't be local variables. The returned callback holds the shared pointer
// that keeps them alive, so the Face has to be kept until parsing and the run are over.
Face AddBotsFace(CLI::App& app) {
    auto o = std::make_shared<BotsFaceOptions>();
    CLI::App* cmd = app.add_subcommand("bots", "Headless scripted players against a server (tests, load)");
    cmd->add_option("--server", o->server, "the server, HOST or HOST:PORT")->required()->check(ServerAddressValidator());
    // The lower bound of 1 means a run always has a first bot.
    cmd->add_option("--count,-n", o->count, "how many bots")->default_val(10)->check(CLI::Range(1, 100000));
    cmd->add_option("--seconds", o->seconds, "how long they play")->default_val(60)->check(CLI::Range(1.0, 1e6));
    cmd->add_option("--prefix", o->prefix, "account names are the prefix and the bot's number")->default_val("bot");
    cmd->add_option("--password", o->password, "every bot's password")->default_val("botpassword");
    cmd->add_option("--content", o->content, "the content folder (default: the data/ that ships with the program)");
    cmd->add_option("--password-salt", o->passwordSalt, "the server's password salt");
    // Slow arrival can outlast the run: at 0.1 per second the tenth bot comes due after 90 s,
    // beyond the default 60 s of play.
    cmd->add_option("--connects-per-second", o->connectsPerSecond, "how fast bots arrive")
        ->default_val(50)
        ->check(CLI::Range(0.1, 1e5));
    // The lower bound also keeps the division 1.0 / fps in RunBots away from zero.
    cmd->add_option("--fps", o->fps, "client frames per second")->default_val(30)->check(CLI::Range(1.0, 1000.0));
    cmd->add_flag("--spread-out", o->spreadOut,
                  "each bot walks first to a spot of its own in the plains where monsters live, fighting there (load runs)");
    cmd->add_flag("--guilds", o->guilds,
                  "the first bot founds a guild at the guild manager once it looted the price, the others join it");
    cmd->add_flag("--storage", o->storage,
                  "before hunting, claim the daily reward and use the storage: buy room, deposit and withdraw gold, store "
                  "an item and take it back");
    cmd->add_flag("--upgrade", o->upgrade,
                  "whenever the bag holds an enchantable item and a rune it takes, send an upgrade attempt with the "
                  "gems it carries");
    cmd->add_flag("--quests", o->quests,
                  "each bot also takes kill quests from the town's quest givers, hunts for them and hands them in");
    cmd->add_flag("--mall", o->mall,
                  "each bot buys the cheapest item of the item mall whenever its coins cover it (coins come from coin "
                  "orders, docs/operations.md)");
    cmd->add_option("--log-level", o->logLevel, "debug, info, warning, error or off")
        ->default_val("warning")
        ->check(LogLevelValidator());
    cmd->add_flag("--trade", o->trade,
                  "bots trade in pairs (1 with 2, 3 with 4, ...): a little gold or an item back and forth when near");
    cmd->add_flag("--craft", o->craft, "a bot crafts a recipe whenever its bag holds the ingredients");
    cmd->add_flag("--parties", o->parties,
                  "bots form parties of up to four with bots near them and hunt together; the summary counts parties joined");
    cmd->add_flag("--dungeon", o->dungeon,
                  "before hunting, each bot forms a party with the bots beside it, goes to the canyon's dungeon portal (by the town's teleporter), fights in its party's copy and walks out");
    // Checked before any other play option takes effect, so combining it with flags such as the
    // one for trading leaves those without effect.
    cmd->add_flag("--light", o->light,
                  "light bots for load runs: each speaks the protocol with only what it needs (no client world), a "
                  "thousand to a process; they log in, walk, target and cast, and take no other option but "
                  "--spread-out");
    cmd->add_flag("--chat", o->chat, "bots talk on the local, all, party, guild and whisper channels");
    cmd->add_flag("--shop", o->shop,
                  "bots buy arrows (an Archer low on them) or health potions (up to ten) at the town's merchant");
    cmd->add_flag("--pets", o->pets,
                  "a bot buys a pet item and a mount item at a merchant once its gold covers them, summons the pet whenever none is out and rides between fights");
    return {cmd, [o] { return RunBots(*o); }};
}

}  // namespace dm::app
