#pragma once
// PartySystem: the server's registry of parties. Parties live only in memory: they are formed by an
// accepted invitation, change as members join, leave or are kicked, and end when the master dismisses
// them or fewer than two members remain. Every change is pushed into the `party` field of each member
// that is online here, which replicates it to that member's client; a member who is not online simply
// misses it. Refused operations change nothing and say nothing; every name is a character name compared
// exactly (an unknown or differently cased name matches nobody).
#include <cstdint>
#include <map>
#include <string>

#include "world/party_record.h"

namespace dm {

class GameWorld;

class PartySystem {
public:
    explicit PartySystem(GameWorld& world) : world_(world) {}
    PartySystem(const PartySystem&) = delete;
    PartySystem& operator=(const PartySystem&) = delete;

    // A new party [creator, firstMember] with both shares on, under the next id.
    void FormParty(const std::string& creator, const std::string& firstMember);
    // Appends `member` to a registered party that is not full.
    void AddToParty(int32_t partyId, const std::string& member);
    // The master removes another member, as if that member left.
    void KickFromParty(int32_t partyId, const std::string& requester, const std::string& member);
    // A member other than the master leaves; a party left with fewer than two members ends.
    void LeaveParty(int32_t partyId, const std::string& member);
    // The master ends the party: every member gets the empty record.
    void DismissParty(int32_t partyId, const std::string& requester);
    void SetPartyExperienceShare(int32_t partyId, const std::string& requester, bool value);
    void SetPartyGoldShare(int32_t partyId, const std::string& requester, bool value);

    // The registered party with that id, or nullptr.
    const Party* Find(int32_t partyId) const;
    const std::map<int32_t, Party>& parties() const { return parties_; }
    // Ids start at 1 and are never handed out twice while the server runs.
    int32_t nextPartyId() const { return nextPartyId_; }

private:
    // Every member in order gets the record, then the registry keeps it.
    void BroadcastChanges(const Party& party);
    // The online player of that name gets the record; nobody else.
    void BroadcastTo(const std::string& name, const Party& party);
    // The party, when registered and `requester` is its master.
    Party* MasteredBy(int32_t partyId, const std::string& requester);

    GameWorld& world_;
    std::map<int32_t, Party> parties_;
    int32_t nextPartyId_ = 1;
};

}  // namespace dm
