/*
 * Finds snap-backs by comparing each visible player's position with the one a frame earlier and
 * with a short trail of older spots. Watch numbers the frame, runs Check on the bot and the
 * others, then drops the entries that frame did not touch.
 */
#include "app/bot_link.h"

#include <algorithm>

namespace dm::app {

void BotLink::Watch(const Player& me, GameWorld& world, double now) {
    ++frame_;
    Check(me, true, now);
    for (const auto& [name, player] : world.onlinePlayers())
        if (player && player != &me) Check(*player, false, now);
    // Those out of view now start afresh when they come back.
    std::erase_if(last_, [this](const auto& entry) { return entry.second.frame != frame_; });
}

void BotLink::Check(const Player& player, bool own, double now) {
    const bool dead = player.health() <= 0;
    const Vector3 here = player.position();
    Seen& seen = last_[player.name()];
    const bool known = seen.frame + 1 == frame_ && !seen.dead && !dead;
    const float jump = Distance(seen.position, here);
    // Tested before the present spot joins the trail; otherwise the landing point would match
    // itself.
    const bool back = std::any_of(seen.trail.begin(), seen.trail.end(),
                                  [&](const auto& spot) { return Distance(spot.second, here) <= kBackDistance; });
    if (!known) seen.trail.clear();
    seen.position = here;
    seen.dead = dead;
    seen.frame = frame_;
    if (seen.trail.empty() || now - seen.trail.back().first >= 0.25) seen.trail.emplace_back(now, here);
    while (!seen.trail.empty() && now - seen.trail.front().first > kTrailSeconds) seen.trail.pop_front();
    // A jump of 12 that lands 2 from a spot held three seconds ago counts; the same jump onto new
    // ground does not.
    if (!known || jump <= kSnapDistance || !back) return;
    ++(own ? report_.ownSnapBacks : report_.seenSnapBacks);
    report_.largestSnapBack = std::max(report_.largestSnapBack, jump);
}

}  // namespace dm::app
