/*
 * Keeps the parties by id and copies every change into the `party` field of the members who are
 * online. A change is made on a copy of the stored record, which BroadcastChanges hands out and
 * then stores. When a party ends, its record is erased and its members receive an empty one. A
 * request that fails its checks returns without a message.
 */
#include "world/party_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

const Party* PartySystem::Find(int32_t partyId) const {
    auto it = parties_.find(partyId);
    return it == parties_.end() ? nullptr : &it->second;
}

// Null both for an unknown id and for a requester who is not the master, so callers need only one
// test.
Party* PartySystem::MasteredBy(int32_t partyId, const std::string& requester) {
    auto it = parties_.find(partyId);
    if (it == parties_.end() || it->second.master() != requester) return nullptr;
    return &it->second;
}

void PartySystem::FormParty(const std::string& creator, const std::string& firstMember) {
    Party party;
    party.partyId = nextPartyId_++;
    party.members = std::vector<std::string>{creator, firstMember};
    party.shareExperience = true;
    party.shareGold = true;
    // This also stores the party; until then parties_ has no entry for the new id.
    BroadcastChanges(party);
    log::Info("{} formed a new party with {}", creator, firstMember);
}

void PartySystem::AddToParty(int32_t partyId, const std::string& member) {
    auto it = parties_.find(partyId);
    // With a capacity of 8, a party of 7 still takes one more and a party of 8 is left as it is.
    if (it == parties_.end() || it->second.IsFull()) return;
    Party party = it->second;
    party.members->push_back(member);
    BroadcastChanges(party);
    log::Info("{} was added to party {}", member, partyId);
}

void PartySystem::KickFromParty(int32_t partyId, const std::string& requester, const std::string& member) {
    const Party* party = MasteredBy(partyId, requester);
    if (!party || !party->Contains(member) || requester == member) return;
    LeaveParty(partyId, member);
}

void PartySystem::LeaveParty(int32_t partyId, const std::string& member) {
    auto it = parties_.find(partyId);
    // The master cannot leave this way; a master ends the party through DismissParty.
    if (it == parties_.end() || it->second.master() == member || !it->second.Contains(member)) return;
    Party party = it->second;
    std::erase(*party.members, member);
    // Counted after the removal: a party of three goes on with two, a party of two ends.
    if (party.members->size() < 2) {
        // The party ends: the one left and the one leaving are both out of it.
        for (const std::string& remaining : *party.members) BroadcastTo(remaining, Party::Empty());
        BroadcastTo(member, Party::Empty());
        parties_.erase(it);
    } else {
        BroadcastChanges(party);
        // The copy no longer lists the one who left, so BroadcastChanges does not reach that
        // player.
        BroadcastTo(member, Party::Empty());
    }
    log::Info("{} left the party", member);
}

void PartySystem::DismissParty(int32_t partyId, const std::string& requester) {
    const Party* party = MasteredBy(partyId, requester);
    if (!party) return;
    // Copied first, because the erase destroys the record that `party` points to.
    const std::vector<std::string> members = *party->members;
    parties_.erase(partyId);
    for (const std::string& member : members) BroadcastTo(member, Party::Empty());
    log::Info("{} dismissed the party", requester);
}

void PartySystem::SetPartyExperienceShare(int32_t partyId, const std::string& requester, bool value) {
    Party* party = MasteredBy(partyId, requester);
    if (!party) return;
    Party changed = *party;
    changed.shareExperience = value;
    BroadcastChanges(changed);
}

void PartySystem::SetPartyGoldShare(int32_t partyId, const std::string& requester, bool value) {
    Party* party = MasteredBy(partyId, requester);
    if (!party) return;
    Party changed = *party;
    changed.shareGold = value;
    BroadcastChanges(changed);
}

void PartySystem::BroadcastChanges(const Party& party) {
    if (party.members)
        for (const std::string& member : *party.members) BroadcastTo(member, party);
    parties_[party.partyId] = party;
}

// A name that is not online is skipped. Each player holds a full copy, which stays as it is until
// the next broadcast.
void PartySystem::BroadcastTo(const std::string& name, const Party& party) {
    auto& online = world_.onlinePlayers();
    auto it = online.find(name);
    if (it != online.end() && it->second) it->second->party = party;
}

}  // namespace dm
