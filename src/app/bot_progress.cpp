#include "app/bot_progress.h"

#include "world/player/player.h"

namespace dm::app {

void BotProgress::Watch(const Player& me, double now) {
    const int32_t level = me.level.get();
    const int64_t exp = me.experience(), skillExp = me.skillExperience.get(), gold = me.gold();
    if (seen_) {
        if (level > level_) {
            levels_ += level - level_;
            // The rest of the old level, the levels passed whole are not known here: at least one step.
            experience_ += (expMax_ - exp_) + exp;
        } else if (level == level_ && exp > exp_) {
            experience_ += exp - exp_;
        }
        if (gold > goldHeld_) gold_ += gold - goldHeld_;
        if (skillExp > skillExp_) {
            lastRewardAt_ = now;
            if (now <= killPendingUntil_) {
                ++kills_;
                killPendingUntil_ = -1e9;
            }
        }
    }
    seen_ = true;
    level_ = level;
    exp_ = exp;
    expMax_ = me.experienceMax();
    skillExp_ = skillExp;
    goldHeld_ = gold;
}

void BotProgress::FoughtTargetDied(double now) {
    if (now - lastRewardAt_ <= kRewardWindow) {
        ++kills_;
        lastRewardAt_ = -1e9;  // one reward, one kill
    } else {
        killPendingUntil_ = now + kRewardWindow;
    }
}

}  // namespace dm::app
