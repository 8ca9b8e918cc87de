#include "app/bot_guilds.h"

#include "client/net/client_replication.h"
#include "world/game_world.h"
#include "world/guild_system.h"
#include "world/object_tags.h"
#include "world/player/player.h"

namespace dm::app {

namespace {

// The guild manager nearest to `from` among the NPCs this client sees; nullptr when it sees none.
Entity* NearestGuildManager(GameWorld& world, Vector3 from) {
    Entity* best = nullptr;
    for (WorldObject* o : world.objects().FindAllWithTag(tags::kNpc)) {
        auto* npc = dynamic_cast<Entity*>(o);
        if (!npc || !npc->OffersGuildManagement()) continue;
        if (!best || Distance(from, npc->position()) < Distance(from, best->position())) best = npc;
    }
    return best;
}

// Walks to `place` unless already there or on the way there (a walk elsewhere, to a monster, is
// given up).
bool WalkTo(Player& me, Vector3 place, float within) {
    if (Distance(me.position(), place) <= within) return false;
    if (!me.agent.hasPath() || Distance(me.agent.destination(), place) > within) me.Navigate(place, within * 0.5f);
    return true;
}

}  // namespace

bool BotGuilds::InPlanGuild(const Player& me, const GuildPlan& plan) {
    return me.InGuild() && *me.guild.get().name == plan.guildName;
}

bool BotGuilds::Play(Player& me, GameWorld& world, ClientReplication& net) {
    if (founder_) return InPlanGuild(me, *plan_) ? Invite(me, world, net) : Found(me, world, net);
    return Join(me, net);
}

bool BotGuilds::Found(Player& me, GameWorld& world, ClientReplication& net) {
    // Where the manager stands is noted whenever it is in sight; a founder who has not seen one walks to
    // the town, where characters start.
    Entity* manager = NearestGuildManager(world, me.position());
    if (manager) {
        plan_->meetingPoint = manager->position();
        managerSeen_ = true;
    }
    // The price is hunted for like any player's: until the bag holds it, the hunt goes on. A name some
    // other character's guild holds already is given up after a few tries.
    if (me.InGuild() || me.gold() < GuildSystem::CreationPrice || createsSent_ >= kCreateTries) return false;
    if (!managerSeen_) return WalkTo(me, plan_->town, me.interactionRange);
    if (WalkTo(me, plan_->meetingPoint, me.interactionRange * 0.75f) || !manager) return true;
    if (me.target() != manager) {
        SendCommand<&Player::CmdSetTarget>(&net, me, manager->id());
        return true;
    }
    SendCommand<&Player::CmdCreateGuild>(&net, me, plan_->guildName);
    ++createsSent_;
    return true;
}

bool BotGuilds::Invite(Player& me, GameWorld& world, ClientReplication& net) {
    plan_->founded = true;
    if (WalkTo(me, plan_->meetingPoint, me.interactionRange)) return true;
    if (world.Now() < me.nextRiskyActionTime.get()) return true;
    for (WorldObject* o : world.objects().FindAllWithTag(tags::kPlayer)) {
        auto* other = dynamic_cast<Player*>(o);
        if (!other || other == &me || other->InGuild() || !other->guildInviteFrom.get().empty()) continue;
        if (!me.guild.get().CanInvite(me.name(), other->name())) return true;
        if (me.ClosestDistance(*other) > me.interactionRange) continue;
        SendCommand<&Player::CmdSetTarget>(&net, me, other->id());
        SendCommand<&Player::CmdGuildInviteTarget>(&net, me);
        return true;
    }
    return true;  // the founder keeps the meeting point
}

bool BotGuilds::Join(Player& me, ClientReplication& net) {
    if (me.InGuild() || !plan_->founded) return false;
    if (me.guildInviteFrom.get() == plan_->founder) {
        SendCommand<&Player::CmdGuildInviteAccept>(&net, me);
        return true;
    }
    if (!me.guildInviteFrom.get().empty()) SendCommand<&Player::CmdGuildInviteDecline>(&net, me);
    WalkTo(me, plan_->meetingPoint, me.interactionRange * 0.5f);
    return true;
}

}  // namespace dm::app
