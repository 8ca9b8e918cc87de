#pragma once
// Bot: one headless player for tests and load runs, a ClientSession driven by a simple script. It logs in
// with its own account (registered at the first login), creates its character when the account has none,
// enters the world and plays: walks to the hunting grounds of its level (spreading out: to a spot of its
// own, hunting only when hit on the way), targets the nearest living monster it sees, attacks it with its
// class's skills (walking into range first), loots the corpse, and repeats; dead, it respawns. Every
// command goes through the client's replication, exactly as a player's would.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/bot_link.h"
#include "app/bot_progress.h"
#include "app/bot_craft.h"
#include "app/bot_trade.h"
#include "app/bot_parties.h"
#include "app/bot_chat.h"
#include "app/bot_guilds.h"
#include "app/bot_mall.h"
#include "app/bot_pets.h"
#include "app/bot_dungeon.h"
#include "app/bot_storage.h"
#include "app/bot_upgrade.h"
#include "app/bot_quests.h"
#include "app/client_session.h"
#include "app/hunting_grounds.h"
#include "app/quick_start.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"

namespace dm {
class Monster;
class SceneDefinition;
}

namespace dm::app {

struct BotReport {
    std::string account;
    bool inWorld = false;
    double loginSeconds = -1;  // from the start of the connect to the player's arrival; -1: never arrived
    uint32_t castsStarted = 0;  // casts the server started (seen in the replicated state)
    uint32_t kills = 0;         // monsters we fought that died and paid us their reward (BotProgress)
    int64_t experienceGained = 0;
    int32_t levelsGained = 0;
    int64_t goldGained = 0;     // earned; what was spent is not subtracted
    uint32_t loots = 0;         // corpses taken from
    uint32_t deaths = 0;
    uint32_t targetsChosen = 0;  // monsters the bot went for
    uint32_t skillsSent = 0;     // CmdUseSkill sent
    uint32_t trades = 0;         // exchanges with the trading partner (bot_trade.h)
    uint32_t crafts = 0;         // crafting runs the server answered (bot_craft.h)
    uint32_t purchases = 0;      // buys at a merchant that arrived (BotSettings::shop)
    Vector3 lastPosition;        // where the player last stood, for the failure report
    double roundTripMs = 0;
    double packetLoss = 0;       // ENet's estimate at the end, 0 to 1 (what the latency readout shows)
    uint32_t partiesJoined = 0;  // with BotSettings::parties
    uint32_t questsAccepted = 0;   // quests the server added to the bot's list
    uint32_t questsCompleted = 0;  // and those it marked completed
    std::vector<std::string> errors;
    bool disconnected = false;  // the connection ended before the bot left
    BotChatReport chat;         // with BotSettings::chat
    bool guildMember = false;   // its player is in the guild of the plan (--guilds)
    BotStorageReport storage;   // with BotSettings::storage
    BotMallReport mall;         // with BotSettings::mall
    BotUpgradeReport upgrade;   // with BotSettings::upgrade
    BotPetsReport pets;         // with BotSettings::pets
    BotDungeonReport dungeon;   // with BotSettings::dungeon
    BotLinkReport link;         // reconnects and snap-backs (bot_link.h)
};

// A merchant of the world scene: where it stands and what it sells (bot_shop.cpp).
struct BotShop {
    Vector3 position;
    std::vector<std::string> items;
};
std::vector<BotShop> FindShops(const SceneDefinition& scene);

struct BotSettings {
    std::string address;
    std::string account;
    std::string password;
    std::string className;
    ClientSessionOptions session;
    uint64_t seed = 1;
    // Where monsters live, from the world scene; shared by the bots of a process. Without, a bot wanders
    // around where it stands.
    std::shared_ptr<const HuntingGrounds> grounds;
    // Walk first to a spot anywhere in the hunting grounds, as players spread over a map; otherwise into
    // the nearest ground (quicker to the first fight).
    bool spreadOut = false;
    // Trading (bot_trade.h): the partner bot's character name, empty for none; the inviter of the pair.
    std::string tradePartner;
    bool tradeInviter = false;
    // Crafting (bot_craft.h).
    bool craft = false;
    // Form parties of up to four with bots nearby and hunt together (bot_parties.h).
    bool parties = false;
    // Talk on every chat channel (bot_chat.h).
    bool chat = false;
    // With a plan the bot founds or joins its guild (bot_guilds.h).
    std::shared_ptr<GuildPlan> guildPlan;
    bool guildFounder = false;
    // Before hunting, use the storage and claim the daily reward (BotStorage), at the storage keeper when
    // the scene places one there.
    bool storage = false;
    std::optional<Vector3> storageKeeper;
    // Upgrade an item whenever the bag holds one and a rune it takes (BotUpgrade).
    bool upgrade = false;
    // Buy arrows (an Archer below 30) or small health potions (up to ten) at a merchant of `shops`.
    bool shop = false;
    std::vector<BotShop> shops;
    // Run the quest errand (bot_quests.h): kill quests from the town's quest givers, between the hunts.
    bool quests = false;
    // Buy in the item mall whenever the coins cover an item (bot_mall.h).
    bool mall = false;
    // Summon the pet of a pet item in the bag whenever none is out (bot_pets.h).
    bool pets = false;
    // Before hunting, walk into the canyon's dungeon and out again (bot_dungeon.h); a party shares a copy.
    std::optional<BotDungeonPlan> dungeon;
};

class Bot {
public:
    explicit Bot(BotSettings settings);

    // Starts connecting; false (with an error in the report) when the address does not resolve.
    bool Start();
    void Frame();
    // Disconnects on purpose; the end of the connection is then no failure.
    void Leave();
    bool Gone() const { return session_.phase() == ClientPhase::Offline; }

    // Entered the world, the server started at least one of its casts, and it stayed connected.
    bool Succeeded() const;
    const BotReport& report();
    ClientSession& session() { return session_; }

private:
    void Play(Player& me, double now);
    void Fight(Player& me, Entity& target, double now);
    void Loot(Player& me, Entity& corpse, double now);
    void Wander(Player& me, double now);
    // The index of a skill that may be used on the target now, trying the class's skills in turn from
    // the last one used; -1 when none is ready.
    int32_t ChooseSkill(Player& me);
    // Whom the other players this client sees are fighting.
    struct Hunters {
        std::unordered_map<const Entity*, int> byPrey;  // how many players target each
        int CountOn(const Entity& monster) const;
    };
    Hunters FindHunters(Player& me);
    // Someone else has this monster: it is hurt, or another player targets it.
    static bool Taken(const Monster& monster, const Hunters& hunters);
    // Leaves monsters that others hurt or target to them; not once it lost too many (kPatience).
    bool Yields() const;
    // The living monster to go for within reach: one nobody else has if any, near, and fought by few.
    // With `freeOnly`, null when every monster in reach is taken.
    Monster* ChooseMonster(Player& me, const Hunters& hunters, bool freeOnly = false);
    void GoFor(Player& me, Monster& monster);
    void WatchCasts(Player& me);
    // Shopping for what runs low (bot_shop.cpp); true while it is busy with it.
    bool Shop(Player& me, double now);

    BotSettings settings_;
    ClientSession session_;
    std::unique_ptr<QuickStart> start_;
    std::unique_ptr<BotGuilds> guilds_;
    BotPets pets_;
    Random random_;
    BotChat chat_;
    MonotonicClock clock_;  // times the login; the session's clock jumps when it synchronises
    BotReport report_;
    double startedAt_ = 0;
    double nextDecision_ = 0;
    bool leaving_ = false;
    size_t errorsSeen_ = 0;
    // The script's memory.
    Vector3 waypoint_;
    bool hasWaypoint_ = false;
    bool firstWalk_ = true;
    bool spreading_ = true;  // on the first walk, not hunting yet
    BotProgress progress_;
    ObjectId fighting_ = kNoObject;
    bool fightingSeenAlive_ = false;  // a kill counts only for a target we saw alive
    ObjectId engaged_ = kNoObject;    // the monster we sent a skill at: ours to finish and to loot
    uint32_t targetsSinceCast_ = 0;   // monsters gone for since the last cast started
    std::unordered_set<ObjectId> looted_;
    int32_t lastSkill_ = -1;
    bool wasCasting_ = false;
    bool wasDead_ = false;
    double diedAt_ = 0;
    std::unique_ptr<BotTrader> trader_;
    std::unique_ptr<BotCrafter> crafter_;
    BotParties parties_;
    std::unique_ptr<BotStorage> storage_;
    std::unique_ptr<BotMall> mall_;
    std::unique_ptr<BotUpgrade> upgrade_;
    std::unique_ptr<BotDungeon> dungeon_;
    std::string shopping_;  // the item being bought; empty: not shopping
    int64_t heldBefore_ = 0;
    bool buySent_ = false;
    double buySentAt_ = 0;
    double nextShopping_ = 0;
    BotQuests quests_;
    BotLink link_;
};

}  // namespace dm::app
