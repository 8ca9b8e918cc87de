#include "app/bot_dungeon.h"

namespace dm::app {

namespace {
constexpr double kLegPatience = 240;  // the canyon is a long walk from town
constexpr double kWalkAgain = 5;      // a bot that stopped short walks on from where it stands
}  // namespace

void BotDungeon::Next(Step step, double now) {
    step_ = step;
    stepStarted_ = now;
    lastWalk_ = -1;
}

void BotDungeon::Play(Player& me, double now) {
    if (stepStarted_ < 0) stepStarted_ = now;
    if (step_ != Step::Done && now - stepStarted_ > kLegPatience) return Next(Step::Done, now);
    const bool walkAgain = lastWalk_ < 0 || (now - lastWalk_ >= kWalkAgain && !me.IsMoving());
    switch (step_) {
        case Step::Walk:
            if (InDungeon(me)) {
                ++report_.entered;
                exit_ = me.position() + plan_.entryToExit;
                return Next(Step::Inside, now);
            }
            if (walkAgain) {
                me.Navigate(plan_.portal, 0);
                lastWalk_ = now;
            }
            return;
        case Step::Inside:
            if (!InDungeon(me)) {
                ++report_.left;
                return Next(Step::Done, now);
            }
            if (walkAgain) {
                me.Navigate(exit_, 0);
                lastWalk_ = now;
            }
            return;
        case Step::Done:
            return;
    }
}

}  // namespace dm::app
