// A player's side of parties: the commands its client sends, who of its party is near enough to share
// kills, experience and gold, and what happens to the party when the player leaves the world. The
// registry itself is the world's PartySystem.
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

namespace {
// The online player of exactly that name, or nullptr.
Player* FindOnline(GameWorld& world, const std::string& name) {
    auto& online = world.onlinePlayers();
    auto it = online.find(name);
    return it == online.end() ? nullptr : it->second;
}
}  // namespace

std::vector<Player*> Player::GetPartyMembersInProximity() {
    const Party& p = party.get();
    if (p.partyId <= 0 || !HasWorld()) return {};
    // A member is near when its client observes this player. This player counts even while its own
    // connection is gone (a disconnect within the combat-logout delay): the kill is still its own.
    std::vector<Player*> near;
    if (p.members)
        for (const std::string& name : *p.members) {
            Player* member = FindOnline(world(), name);
            if (!member) continue;
            if (member == this || world().OwnerObserves(*member, *this)) near.push_back(member);
        }
    return near;
}

void Player::CmdPartyInvite(const std::string& otherName) {
    if (!IsServer() || otherName == name()) return;
    Player* other = FindOnline(world(), otherName);
    if (!other || Now() < nextRiskyActionTime.get()) return;
    if (InParty() && party.get().IsFull()) return;
    if (other->InParty()) return;
    other->partyInviteFrom = name();
    nextRiskyActionTime = Now() + partyInviteWaitSeconds;
    log::Info("{} invited {} to party", name(), otherName);
}

void Player::CmdPartyInviteAccept() {
    if (!IsServer() || InParty() || partyInviteFrom.get().empty()) return;
    if (Player* inviter = FindOnline(world(), partyInviteFrom.get())) {
        if (!inviter->InParty())
            world().parties().FormParty(inviter->name(), name());
        else
            world().parties().AddToParty(inviter->party.get().partyId, name());
    }
    partyInviteFrom = std::string();
}

void Player::CmdPartyInviteDecline() {
    if (!IsServer()) return;
    partyInviteFrom = std::string();
}

void Player::CmdPartyKick(const std::string& member) {
    if (!IsServer()) return;
    world().parties().KickFromParty(party.get().partyId, name(), member);
}

void Player::CmdPartyLeave() {
    if (!IsServer()) return;
    world().parties().LeaveParty(party.get().partyId, name());
}

void Player::CmdPartyDismiss() {
    if (!IsServer()) return;
    world().parties().DismissParty(party.get().partyId, name());
}

void Player::CmdPartySetExperienceShare(bool value) {
    if (!IsServer()) return;
    world().parties().SetPartyExperienceShare(party.get().partyId, name(), value);
}

void Player::CmdPartySetGoldShare(bool value) {
    if (!IsServer()) return;
    world().parties().SetPartyGoldShare(party.get().partyId, name(), value);
}

void Player::LeavePartyOnRemoval() {
    if (!IsServer() || !HasWorld() || !InParty()) return;
    const int32_t id = party.get().partyId;
    if (party.get().master() == name())
        world().parties().DismissParty(id, name());
    else
        world().parties().LeaveParty(id, name());
}

}  // namespace dm
