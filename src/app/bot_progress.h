#pragma once
// What a bot gains while it plays, read from its own player's replicated state every frame: experience
// (across level-ups), levels and gold earned (spending is not subtracted), and the kills it landed. A
// kill counts when a monster the bot fought dies and a kill reward (skill experience, which only the
// killer and, with shared experience, its party members in proximity earn) arrives within two seconds of
// it, before or after: a monster someone else finished off gives the bot nothing.
#include <cstdint>

namespace dm {
class Player;
}

namespace dm::app {

class BotProgress {
public:
    static constexpr double kRewardWindow = 2;

    void Watch(const Player& me, double now);
    // A monster this bot fought was seen dead at `now`.
    void FoughtTargetDied(double now);

    uint32_t kills() const { return kills_; }
    int64_t experienceGained() const { return experience_; }
    int32_t levelsGained() const { return levels_; }
    int64_t goldGained() const { return gold_; }

private:
    bool seen_ = false;
    int32_t level_ = 0;
    int64_t exp_ = 0, expMax_ = 0, skillExp_ = 0, goldHeld_ = 0;
    double lastRewardAt_ = -1e9;
    double killPendingUntil_ = -1e9;
    uint32_t kills_ = 0;
    int64_t experience_ = 0, gold_ = 0;
    int32_t levels_ = 0;
};

}  // namespace dm::app
