/*
 * Leads the bot through a chain of steps, from party to teleporter, walk, fight and way out, one
 * decision per Play call. Play checks the step's time limit first, then runs the step's code,
 * which moves on through Next. Next restarts the step clock and forgets the last walk, so a new
 * step may navigate at once. Inside the copy, a false result hands the turn to the hunt for as
 * long as FightInside holds.
 */
#include "app/bot_dungeon.h"

#include "world/entity_states.h"
#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/npc/npc.h"

namespace dm::app {

namespace {
constexpr double kLegPatience = 240;   // the canyon is a long walk from town
constexpr double kWalkAgain = 5;       // a bot that stopped short walks on from where it stands
constexpr double kPartyPatience = 20;  // a bot nobody invites goes alone
constexpr double kPartySettle = 3;     // in a party, a moment for the others nearby to join too
constexpr double kFightSeconds = 25;   // then the bot walks out, whatever is left
constexpr float kFightRange = 30;      // monsters farther inside are left alone
constexpr double kAskAgain = 1;        // between two requests at the teleporter
// Nearer than this to the portal the bot walks; farther it takes the teleporter.
constexpr float kTeleportBeyond = 100;

// The plan knows the teleporter only by its place, so the NPC is looked up by position. With
// several within 3 of it the last one visited wins; nullptr when none is there.
Npc* NpcNear(GameWorld& world, Vector3 at) {
    Npc* found = nullptr;
    world.ForEachEntity([&](Entity* e) {
        if (auto* npc = dynamic_cast<Npc*>(e); npc && Distance(npc->position(), at) < 3) found = npc;
    });
    return found;
}
}  // namespace

void BotDungeon::Next(Step step, double now) {
    step_ = step;
    stepStarted_ = now;
    lastWalk_ = -1;
}

void BotDungeon::PlayParty(const Player& me, double now) {
    if (!me.InParty()) {
        // Losing the party restarts the settling time: it counts from the latest joining, not the
        // first.
        inPartySince_ = -1;
        if (now - stepStarted_ > kPartyPatience) Next(Step::Teleport, now);
        return;
    }
    if (inPartySince_ < 0) inPartySince_ = now;
    if (now - inPartySince_ >= kPartySettle) Next(Step::Teleport, now);
}

void BotDungeon::PlayTeleport(Player& me, ClientReplication& net, double now, bool walkAgain) {
    // This also notices a successful teleport: once the bot stands within 100 of the portal, the
    // next decision goes on to the walk.
    if (!plan_.teleporter || Distance(me.position(), plan_.portal) < kTeleportBeyond) return Next(Step::Walk, now);
    Npc* npc = NpcNear(me.world(), *plan_.teleporter);
    if (!npc || me.ClosestDistance(*npc) > me.interactionRange - 0.5f) {
        if (walkAgain) {
            me.Navigate(*plan_.teleporter, 2);
            lastWalk_ = now;
        }
        return;
    }
    if (me.state() != states::kIdle || now - lastAsk_ < kAskAgain) return;
    lastAsk_ = now;
    // Takes two requests at least a second apart: the first sets the target, and only when the
    // player's target is the NPC does a later one ask for the teleport.
    if (me.target() != npc)
        SendCommand<&Player::CmdSetTarget>(&net, me, npc->id());
    else
        SendCommand<&Player::CmdNpcTeleport>(&net, me);
}

bool BotDungeon::FightInside(const Player& me, double now) {
    // Doubling the health avoids a division: 49 of 100 gives 98 and ends the fight, 50 gives 100
    // and goes on.
    if (now - stepStarted_ > kFightSeconds || me.health() * 2 < me.healthMax()) return false;
    if (auto* mine = dynamic_cast<const Monster*>(me.target()); mine && mine->health() > 0) {
        // The set takes each id once, so a monster fought over many decisions raises the count by
        // one.
        if (fought_.insert(mine->id()).second) report_.fought = uint32_t(fought_.size());
        return true;
    }
    bool near = false;
    me.world().ForEachEntity([&](Entity* e) {
        if (auto* m = dynamic_cast<Monster*>(e); m && m->health() > 0 && Distance(m->position(), me.position()) < kFightRange)
            near = true;
    });
    return near;
}

bool BotDungeon::Play(Player& me, ClientReplication& net, double now) {
    if (stepStarted_ < 0) stepStarted_ = now;
    // The limit holds for every step alike, and running over it ends the whole trip, not just that
    // step.
    if (step_ != Step::Done && now - stepStarted_ > kLegPatience) {
        Next(Step::Done, now);
        return false;
    }
    const bool walkAgain = lastWalk_ < 0 || (now - lastWalk_ >= kWalkAgain && !me.IsMoving());
    switch (step_) {
        case Step::Party:
            PlayParty(me, now);
            return true;
        case Step::Teleport:
            PlayTeleport(me, net, now, walkAgain);
            return true;
        case Step::Walk:
            if (InDungeon(me)) {
                ++report_.entered;
                // The exit is worked out from where the bot is first noticed inside, since the
                // plan holds only an offset: noticed at z 2000 with an offset of 50 along z, it
                // heads for z 2050.
                exit_ = me.position() + plan_.entryToExit;
                Next(Step::Inside, now);
                return true;
            }
            if (walkAgain) {
                me.Navigate(plan_.portal, 0);
                lastWalk_ = now;
            }
            return true;
        case Step::Inside:
            if (!InDungeon(me)) {
                ++report_.left;
                Next(Step::Done, now);
                return false;
            }
            // Asked before walking, so a monster coming near can still interrupt the way out until
            // the fight time is over.
            if (FightInside(me, now)) return false;
            if (walkAgain) {
                me.Navigate(exit_, 0);
                lastWalk_ = now;
            }
            return true;
        case Step::Done:
            return false;
    }
    return false;
}

}  // namespace dm::app
