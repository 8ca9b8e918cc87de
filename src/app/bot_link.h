#pragma once
// BotLink: what a bot sees of its connection, for the load runs over a bad network: how often it came
// back into the world after a lost connection (ClientSession reconnects by itself), and the snap-backs:
// a jump in one frame further than anyone walks that lands back where the player stood in the last few
// seconds (its own player pulled back by the server, other players' copies set back by old positions),
// with the largest jump. A jump somewhere new (a respawn, a teleport) is none. The counts go into the bot
// summary.
#include <deque>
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
    // "Back where it stood": within this of a spot of the trail, kept for this long.
    static constexpr float kBackDistance = 5;
    static constexpr double kTrailSeconds = 4;

    // Every frame in the world. A player that was out of view or dead the frame before may stand
    // anywhere (it came into view, respawned): no jump.
    void Watch(const Player& me, GameWorld& world, double now);
    // The player left the world (a lost connection): its next position is no jump.
    void Forget() { last_.clear(); }
    BotLinkReport& report() { return report_; }

private:
    struct Seen {
        Vector3 position;
        bool dead = false;
        uint64_t frame = 0;
        std::deque<std::pair<double, Vector3>> trail;  // a spot every quarter second, the oldest first
    };
    void Check(const Player& player, bool own, double now);

    std::unordered_map<std::string, Seen> last_;
    uint64_t frame_ = 0;
    BotLinkReport report_;
};

}  // namespace dm::app
