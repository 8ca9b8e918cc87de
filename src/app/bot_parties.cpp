#include "app/bot_parties.h"

#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/monster/monster.h"

namespace dm::app {

namespace {
// Bots nearer than this are asked to join; farther ones are hunting elsewhere.
constexpr float kInviteRange = 25;
// A member farther than this from its master walks over; nearer, it hunts beside it.
constexpr float kFollowDistance = 12;
// A bot thinks this long before it accepts, as a player reads the popup.
constexpr double kThinkSeconds = 0.5;
}  // namespace

bool BotParties::Decide(Player& me, ClientReplication& net, double now, Random& random) {
    const bool inParty = me.InParty();
    if (inParty && !wasInParty_) ++joined_;
    wasInParty_ = inParty;
    if (!inParty && !me.partyInviteFrom.get().empty()) {
        if (acceptAt_ < 0) acceptAt_ = now + kThinkSeconds * (0.5 + random.Value());
        if (now < acceptAt_) return false;
        acceptAt_ = -1;
        SendCommand<&Player::CmdPartyInviteAccept>(&net, me);
        return true;
    }
    acceptAt_ = -1;
    if (Invite(me, net, now)) return true;
    return inParty && FollowMaster(me, net);
}

bool BotParties::Invite(Player& me, ClientReplication& net, double now) {
    const Party& party = me.party.get();
    if (now < me.nextRiskyActionTime.get()) return false;
    if (me.InParty() && (party.master() != me.name() || party.MemberCount() >= kMostMembers)) return false;
    Player* nearest = nullptr;
    float best = kInviteRange;
    for (const auto& [name, other] : me.world().onlinePlayers()) {
        if (!other || other == &me || other->InParty() || other->health() <= 0) continue;
        const float d = Distance(me.position(), other->position());
        if (d < best) {
            best = d;
            nearest = other;
        }
    }
    if (!nearest) return false;
    log::Debug("bot {}: invites {}, {:.1f} m away", me.name(), nearest->name(), best);
    SendCommand<&Player::CmdPartyInvite>(&net, me, nearest->name());
    // The server makes us wait; our copy hears of it a round trip later, so wait here too.
    me.nextRiskyActionTime.Assign(now + me.partyInviteWaitSeconds);
    return true;
}

bool BotParties::FollowMaster(Player& me, ClientReplication& net) {
    const std::string& masterName = me.party.get().master();
    if (masterName == me.name()) return false;
    auto& online = me.world().onlinePlayers();
    auto it = online.find(masterName);
    if (it == online.end() || !it->second) return false;  // out of view: hunt alone until it comes back
    Player& master = *it->second;
    // A fight of its own goes on: walking back to the master in the middle of it would never finish it.
    auto* mine = dynamic_cast<Monster*>(me.target());
    if (mine && mine->health() > 0) return false;
    auto* prey = dynamic_cast<Monster*>(master.target());
    if (prey && prey->health() > 0) {
        SendCommand<&Player::CmdSetTarget>(&net, me, prey->id());
        return true;
    }
    if (Distance(me.position(), master.position()) > kFollowDistance) {
        me.Navigate(master.position(), kFollowDistance * 0.5f);
        return true;
    }
    return false;
}

}  // namespace dm::app
