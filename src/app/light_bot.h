#pragma once
// LightBot: a load generator's player (`drossmoor bots --light`). It speaks the protocol itself over its
// own NetClient with only what a bot needs: the login, the lobby (creating its character when the account
// has none, then entering with the first), its own player's state and position, and the monsters it is
// sent (light_bot_state.h). No client world, copies, templates or navigation mesh: it walks in straight
// lines by reporting positions (CmdMoved) and lets the server's agent find the way, targets the nearest
// living monster, walks into range of its class's attack, casts it, and respawns when it dies. A
// thousand of them run in one process on one thread. The full bots (bot.h) stay the end-to-end players.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/hunting_grounds.h"
#include "app/light_bot_state.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/net/net_client.h"

namespace dm::app {

using net::NetId;

struct LightBotSettings {
    std::string address;
    std::string account;  // also the character's name
    std::string password;
    std::string passwordSalt = "DrossmoorLogin16";
    int32_t classIndex = 0;
    // How near a monster's middle its attack reaches (the class's attack range and the monster's girth).
    float attackDistance = 2.5f;
    uint64_t seed = 1;
    // The monsters' template names (the spawns that are monsters) and where they live; shared.
    std::shared_ptr<const std::unordered_set<std::string>> monsterTemplates;
    std::shared_ptr<const HuntingGrounds> grounds;
    // Walk first to a spot of its own in the hunting grounds (as BotSettings::spreadOut).
    bool spreadOut = false;
};

struct LightBotReport {
    std::string account;
    bool inWorld = false;
    double loginSeconds = -1;   // from the connect to its own player's spawn; -1: never arrived
    uint32_t castsStarted = 0;  // RpcSkillCastStarted on its own player
    uint32_t skillsSent = 0;
    uint32_t targetsChosen = 0;
    uint32_t deaths = 0;
    uint32_t moveReports = 0;   // CmdMoved sent
    uint32_t unreadStates = 0;  // spawns and deltas of its own player or a monster that did not read
    double roundTripMs = 0;
    bool disconnected = false;  // the connection ended before the bot left
    std::vector<std::string> errors;
};

class LightBot {
public:
    // `clock` is the process's: it must outlive the bot.
    LightBot(LightBotSettings settings, const Clock& clock);
    bool Start();
    // One frame at `now` (the clock's time).
    void Frame(double now);
    void Leave();
    bool Gone() const;
    // Entered the world, cast at least once and stayed connected.
    bool Succeeded() const;
    const LightBotReport& report() const { return report_; }

private:
    struct Monster {
        LightObjectState state;
    };
    void Register();
    void OnCharacters(size_t count);
    void OnSpawn(NetId id, const std::string& templateName, bool owned, Vector3 position,
                 std::span<const uint8_t> state);
    void OnCall(NetId id, uint16_t callId, std::span<const uint8_t> args);
    void Play(double now);
    // Walks its reported position towards `goal` for one report; true once within `within` of it.
    bool WalkTowards(Vector3 goal, float within, double now);
    // The nearest living monster within reach; 0 for none.
    NetId ChooseMonster();
    template <typename... Args>
    void SendCommand(uint16_t commandId, const Args&... args);

    LightBotSettings settings_;
    const Clock& clock_;
    net::NetClient net_;
    Random random_;
    LightBotReport report_;
    double startedAt_ = 0;
    bool leaving_ = false;
    bool createSent_ = false;
    bool enterSent_ = false;
    NetId me_ = 0;
    LightObjectState self_;
    // Where the bot walks its character: the position it reports, pulled back to the server's when the
    // two part (a rock in the way, a refused report).
    Vector3 walked_;
    std::unordered_map<NetId, Monster> monsters_;
    NetId target_ = 0;
    double targetSince_ = 0;
    uint32_t castsAtTarget_ = 0;
    Vector3 spot_;
    bool spreading_ = true;
    bool wasDead_ = false;
    double diedAt_ = 0;
    double nextDecision_ = 0;
    double nextReport_ = 0;
    double nextPing_ = 0;
    // Getting on: where it last stood and when it last moved a step from there; a path it follows.
    Vector3 progressFrom_;
    double lastProgressAt_ = 0;
    double followingUntil_ = 0;
    double nextPathRequest_ = 0;
};

}  // namespace dm::app
