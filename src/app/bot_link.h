#pragma once
// BotLink: what a bot sees of its connection, for the load runs over a bad network: how often it came
// back into the world after a lost connection (ClientSession reconnects by itself), and the snap-backs,
// positions that jumped further in one frame than anyone walks (its own player pulled back by the
// server, other players' copies jumping), with the largest jump. The counts go into the bot summary.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "world/game_world.h"
#include "world/player/player.h"

namespace dm::app {

struct BotLinkReport {
    uint32_t reconnects = 0;
    uint32_t ownSnapBacks = 0;
    uint32_t seenSnapBacks = 0;   // on other players' copies
    float largestSnapBack = 0;    // metres
};

class BotLink {
public:
    // A jump of more than this in one frame is a snap-back: two seconds of walking at a run.
    static constexpr float kSnapDistance = 10;

    // Every frame in the world.
    void Watch(const Player& me, GameWorld& world);
    // The player left the world (a lost connection): its next position is no jump.
    void Forget() { last_.clear(); }
    BotLinkReport& report() { return report_; }

private:
    void Check(const std::string& name, Vector3 position, bool own);

    std::unordered_map<std::string, Vector3> last_;
    BotLinkReport report_;
};

}  // namespace dm::app
