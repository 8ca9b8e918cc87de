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

    // Every frame in the world. A player that was out of view or dead the frame before may stand
    // anywhere (it came into view, respawned): no jump.
    void Watch(const Player& me, GameWorld& world);
    // The player left the world (a lost connection): its next position is no jump.
    void Forget() { last_.clear(); }
    BotLinkReport& report() { return report_; }

private:
    struct Seen {
        Vector3 position;
        bool dead = false;
        uint64_t frame = 0;
    };
    void Check(const Player& player, bool own);

    std::unordered_map<std::string, Seen> last_;
    uint64_t frame_ = 0;
    BotLinkReport report_;
};

}  // namespace dm::app
