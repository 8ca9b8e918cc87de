#include "app/bot_link.h"

#include <algorithm>

namespace dm::app {

void BotLink::Watch(const Player& me, GameWorld& world) {
    Check(me.name(), me.position(), true);
    for (const auto& [name, player] : world.onlinePlayers())
        if (player && player != &me) Check(name, player->position(), false);
}

void BotLink::Check(const std::string& name, Vector3 position, bool own) {
    auto [it, fresh] = last_.try_emplace(name, position);
    if (fresh) return;
    const float jump = Distance(it->second, position);
    it->second = position;
    if (jump <= kSnapDistance) return;
    ++(own ? report_.ownSnapBacks : report_.seenSnapBacks);
    report_.largestSnapBack = std::max(report_.largestSnapBack, jump);
}

}  // namespace dm::app
