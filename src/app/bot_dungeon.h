#pragma once
// BotDungeon: what a bot with `--dungeon` does before it hunts: forms or joins a party with the bots
// beside it (so the group shares one copy: the master's key), takes the town's teleporter to the canyon
// when the scene has one, walks into the dungeon's portal, waits until the server has put it into its
// copy, fights the copy's monsters for a while, then walks to the copy's way out and back into the open
// world. Each leg is given up after a while; the counts go into the bot summary.
#include <cstdint>
#include <optional>
#include <set>

#include "client/net/client_replication.h"
#include "engine/core/math.h"
#include "world/player/player.h"

namespace dm::app {

struct BotDungeonReport {
    uint32_t entered = 0;  // put into a dungeon copy
    uint32_t left = 0;     // back out of it
    uint32_t fought = 0;   // monsters of the copy the bot took on
};

// What the bot needs of the scene: where the portal stands, where the dungeon's entry and exit lie from
// the copy's entry, how far along z the open world reaches, and the NPC that teleports near the portal.
struct BotDungeonPlan {
    Vector3 portal;
    Vector3 entryToExit;
    float worldEndZ = 0;
    std::optional<Vector3> teleporter;  // none: the bot walks all the way
};

class BotDungeon {
public:
    explicit BotDungeon(BotDungeonPlan plan) : plan_(plan) {}

    bool Done() const { return step_ == Step::Done; }
    // While true the party script has the bot's turn first.
    bool WantsParty() const { return step_ == Step::Party; }
    // One decision; false leaves the turn to the hunt (a fight inside the copy).
    bool Play(Player& me, ClientReplication& net, double now);
    const BotDungeonReport& report() const { return report_; }

private:
    enum class Step { Party, Teleport, Walk, Inside, Done };
    void Next(Step step, double now);
    bool InDungeon(const Player& me) const { return me.position().z > plan_.worldEndZ; }
    void PlayParty(const Player& me, double now);
    void PlayTeleport(Player& me, ClientReplication& net, double now, bool walkAgain);
    // True while the bot should fight on inside: early enough, healthy enough and a monster near.
    bool FightInside(const Player& me, double now);

    BotDungeonPlan plan_;
    Step step_ = Step::Party;
    double stepStarted_ = -1;
    double lastWalk_ = -1;
    double lastAsk_ = -1;
    double inPartySince_ = -1;
    Vector3 exit_;
    std::set<ObjectId> fought_;
    BotDungeonReport report_;
};

}  // namespace dm::app
