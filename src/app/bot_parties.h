#pragma once
// What a bot does about parties (drossmoor bots --parties): it accepts an invitation after a moment's
// thought; in no party, or as the master of a party of fewer than four, it invites a bot near it that is
// in no party; as a member out of a fight it takes up the master's monster, or else walks back to the
// master. The hunt goes on around that: the bot's own script runs whenever this one leaves the decision
// to it.
#include <cstdint>

#include "client/net/client_replication.h"
#include "engine/core/random.h"
#include "world/player/player.h"

namespace dm::app {

class BotParties {
public:
    static constexpr int32_t kMostMembers = 4;

    // One decision; true when it took the bot's turn (the hunt waits until the next one).
    bool Decide(Player& me, ClientReplication& net, double now, Random& random);
    // Parties this bot joined, founding ones included.
    uint32_t joined() const { return joined_; }

private:
    bool Invite(Player& me, ClientReplication& net, double now);
    bool FollowMaster(Player& me, ClientReplication& net);

    uint32_t joined_ = 0;
    bool wasInParty_ = false;
    double acceptAt_ = -1;  // when the pending invitation is accepted; -1: none seen yet
};

}  // namespace dm::app
