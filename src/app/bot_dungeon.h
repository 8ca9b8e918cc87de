#pragma once
// BotDungeon: what a bot with `--dungeon` does before it hunts: walks to the dungeon's portal in the
// canyon, waits until the server has put it into its copy (a party's members share the master's), walks
// through the copy to its way out and back into the open world. Each leg is given up after a while; the
// counts go into the bot summary.
#include <cstdint>
#include <optional>

#include "client/net/client_replication.h"
#include "engine/core/math.h"
#include "world/player/player.h"

namespace dm::app {

struct BotDungeonReport {
    uint32_t entered = 0;  // put into a dungeon copy
    uint32_t left = 0;     // back out of it
};

// What the bot needs of the scene: where the portal stands, where the dungeon's entry and exit lie from
// the copy's entry, and how far along z the open world reaches.
struct BotDungeonPlan {
    Vector3 portal;
    Vector3 entryToExit;
    float worldEndZ = 0;
};

class BotDungeon {
public:
    explicit BotDungeon(BotDungeonPlan plan) : plan_(plan) {}

    bool Done() const { return step_ == Step::Done; }
    void Play(Player& me, double now);
    const BotDungeonReport& report() const { return report_; }

private:
    enum class Step { Walk, Inside, Done };
    void Next(Step step, double now);
    bool InDungeon(const Player& me) const { return me.position().z > plan_.worldEndZ; }

    BotDungeonPlan plan_;
    Step step_ = Step::Walk;
    double stepStarted_ = -1;
    double lastWalk_ = -1;
    Vector3 exit_;
    BotDungeonReport report_;
};

}  // namespace dm::app
