#include "app/bot_link.h"

#include <algorithm>

namespace dm::app {

void BotLink::Watch(const Player& me, GameWorld& world) {
    ++frame_;
    Check(me, true);
    for (const auto& [name, player] : world.onlinePlayers())
        if (player && player != &me) Check(*player, false);
    // Those out of view now start afresh when they come back.
    std::erase_if(last_, [this](const auto& entry) { return entry.second.frame != frame_; });
}

void BotLink::Check(const Player& player, bool own) {
    const bool dead = player.health() <= 0;
    Seen& seen = last_[player.name()];
    const bool known = seen.frame + 1 == frame_ && !seen.dead && !dead;
    const float jump = Distance(seen.position, player.position());
    seen = {player.position(), dead, frame_};
    if (!known || jump <= kSnapDistance) return;
    ++(own ? report_.ownSnapBacks : report_.seenSnapBacks);
    report_.largestSnapBack = std::max(report_.largestSnapBack, jump);
}

}  // namespace dm::app
