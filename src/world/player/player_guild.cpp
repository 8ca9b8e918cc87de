// The guild commands of a player and its online mark. Every name a client sends is untrusted: the guild
// system acts only on exact member names, so an unknown, offline or differently cased name does nothing.
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/guild_system.h"
#include "world/player/player.h"

namespace dm {

// Without a target the answer is false; otherwise the distance to the manager, not just the
// selection, decides.
bool Player::IsGuildManagerNear() const {
    const Entity* npc = target();
    return npc && npc->OffersGuildManagement() && ClosestDistance(*npc) <= interactionRange;
}

void Player::CmdCreateGuild(const std::string& guildName) {
    // A player holding exactly CreationPrice passes and ends with 0 gold, since this test covers
    // the price taken below.
    if (!IsServer() || health() <= 0 || gold() < GuildSystem::CreationPrice || InGuild() || !IsGuildManagerNear())
        return;
    // The price is taken only after the guild system accepts the name, so a refused name costs
    // nothing.
    if (world().guilds().CreateGuild(name(), level, guildName))
        SetGold(gold() - GuildSystem::CreationPrice);
    else
        Info("Guild name invalid!");
}

void Player::CmdTerminateGuild() {
    if (!IsServer() || !InGuild() || !IsGuildManagerNear()) return;
    world().guilds().TerminateGuild(*guild.get().name, name());
}

void Player::CmdGuildInviteTarget() {
    if (!IsServer() || !InGuild()) return;
    Player* other = target() ? target()->AsPlayer() : nullptr;
    if (!other || other == this || other->InGuild()) return;
    // The wait is one timer shared with the guild notice and the coupon command: using any of them
    // delays the others.
    if (!guild.get().CanInvite(name(), other->name()) || Now() < nextRiskyActionTime.get()) return;
    // Negated so that a distance or range that is not a number refuses the invitation.
    if (!(ClosestDistance(*other) <= interactionRange)) return;
    // Only the name is kept, so a later invitation replaces an earlier one, and accepting has to
    // look the inviter up among the online players.
    other->guildInviteFrom = name();
    nextRiskyActionTime = Now() + guildInviteWaitSeconds;
    log::Info("{} invited {} to guild", name(), other->name());
}

void Player::CmdGuildInviteAccept() {
    if (!IsServer()) return;
    const std::string inviterName = guildInviteFrom.get();
    if (!InGuild() && !inviterName.empty()) {
        auto& online = world().onlinePlayers();
        auto it = online.find(inviterName);
        Player* inviter = it != online.end() ? it->second : nullptr;
        // The inviter's rights and the room are tested again now: both may have changed since.
        if (inviter && inviter->InGuild())
            world().guilds().AddToGuild(*inviter->guild.get().name, inviterName, name(), level);
    }
    // Cleared on every path, so an accept that fails still uses up the invitation.
    guildInviteFrom = std::string();
}

void Player::CmdGuildInviteDecline() {
    if (IsServer()) guildInviteFrom = std::string();
}

void Player::CmdGuildKick(const std::string& memberName) {
    // InGuild() has to be tested before the guild name is dereferenced. The player's own name goes
    // along as the one who acts.
    if (IsServer() && InGuild()) world().guilds().KickFromGuild(*guild.get().name, name(), memberName);
}

void Player::CmdGuildPromote(const std::string& memberName) {
    if (IsServer() && InGuild()) world().guilds().PromoteMember(*guild.get().name, name(), memberName);
}

void Player::CmdGuildDemote(const std::string& memberName) {
    if (IsServer() && InGuild()) world().guilds().DemoteMember(*guild.get().name, name(), memberName);
}

void Player::CmdSetGuildNotice(const std::string& notice) {
    if (!IsServer() || !InGuild() || Now() < nextRiskyActionTime.get()) return;
    // The wait starts only when the notice was taken; a refused one can be retried at once.
    if (world().guilds().SetGuildNotice(*guild.get().name, name(), notice))
        nextRiskyActionTime = Now() + GuildSystem::NoticeWaitSeconds;
}

void Player::CmdLeaveGuild() {
    // Unlike creating or terminating a guild, leaving needs no manager nearby.
    if (IsServer() && InGuild()) world().guilds().LeaveGuild(*guild.get().name, name());
}

}  // namespace dm
