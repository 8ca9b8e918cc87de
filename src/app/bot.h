#pragma once
// Bot: one headless player for tests and load runs, a ClientSession driven by a simple script. It logs in
// with its own account (registered at the first login), creates its character when the account has none,
// enters the world and plays: walks to the hunting grounds of its level (spreading out: to a spot of its
// own, hunting only when hit on the way), targets the nearest living monster it sees, attacks it with its
// class's skills (walking into range first), loots the corpse, and repeats; dead, it respawns. Every
// command goes through the client's replication, exactly as a player's would.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/bot_quests.h"
#include "app/client_session.h"
#include "app/hunting_grounds.h"
#include "app/quick_start.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"

namespace dm {
class Monster;
}

namespace dm::app {

struct BotReport {
    std::string account;
    bool inWorld = false;
    double loginSeconds = -1;  // from the start of the connect to the player's arrival; -1: never arrived
    uint32_t castsStarted = 0;  // casts the server started (seen in the replicated state)
    uint32_t kills = 0;         // targets of ours that died while we fought them
    uint32_t loots = 0;         // corpses taken from
    uint32_t deaths = 0;
    uint32_t targetsChosen = 0;  // monsters the bot went for
    uint32_t skillsSent = 0;     // CmdUseSkill sent
    Vector3 lastPosition;        // where the player last stood, for the failure report
    double roundTripMs = 0;
    uint32_t questsAccepted = 0;   // quests the server added to the bot's list
    uint32_t questsCompleted = 0;  // and those it marked completed
    std::vector<std::string> errors;
    bool disconnected = false;  // the connection ended before the bot left
};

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
    // Run the quest errand (bot_quests.h): kill quests from the town's quest givers, between the hunts.
    bool quests = false;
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

    BotSettings settings_;
    ClientSession session_;
    std::unique_ptr<QuickStart> start_;
    Random random_;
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
    ObjectId fighting_ = kNoObject;
    bool fightingSeenAlive_ = false;  // a kill counts only for a target we saw alive
    ObjectId engaged_ = kNoObject;    // the monster we sent a skill at: ours to finish and to loot
    uint32_t targetsSinceCast_ = 0;   // monsters gone for since the last cast started
    std::unordered_set<ObjectId> looted_;
    int32_t lastSkill_ = -1;
    bool wasCasting_ = false;
    bool wasDead_ = false;
    double diedAt_ = 0;
    BotQuests quests_;
};

}  // namespace dm::app
