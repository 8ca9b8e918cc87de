#include "app/bot_quests.h"

#include <limits>

#include "world/object_tags.h"
#include "world/quests/kill_quest.h"

namespace dm::app {

namespace {

// The kill quest the player holds, open, with a definition this client knows; nullptr if none.
const KillQuest* HeldKillQuest(const Player& me, bool& fulfilled) {
    for (const Quest& quest : me.quests) {
        if (quest.completed) continue;
        const auto* kill = dynamic_cast<const KillQuest*>(quest.FindData());
        if (!kill) continue;
        fulfilled = kill->IsFulfilled(me, quest);
        return kill;
    }
    return nullptr;
}

// The nearest NPC with an offer that `wanted` accepts, and the offer's index.
template <typename Wanted>
Npc* NearestNpcWith(Player& me, GameWorld& world, Wanted wanted, int32_t& offerIndex) {
    Npc* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (WorldObject* o : world.objects().FindAllWithTag(tags::kNpc)) {
        auto* npc = dynamic_cast<Npc*>(o);
        if (!npc) continue;
        for (size_t i = 0; i < npc->quests.size(); ++i) {
            if (!wanted(npc->quests[i])) continue;
            const float d = Distance(me.position(), npc->position());
            if (d < bestDistance) {
                best = npc;
                bestDistance = d;
                offerIndex = static_cast<int32_t>(i);
            }
            break;
        }
    }
    return best;
}

}  // namespace

void BotQuests::Watch(const Player& me) {
    int32_t done = 0;
    for (const Quest& quest : me.quests) done += quest.completed ? 1 : 0;
    if (seenQuests_ >= 0) {
        if (me.quests.Count() > seenQuests_) accepted += static_cast<uint32_t>(me.quests.Count() - seenQuests_);
        if (done > seenCompleted_) completed += static_cast<uint32_t>(done - seenCompleted_);
    }
    seenQuests_ = me.quests.Count();
    seenCompleted_ = done;
}

bool BotQuests::Reach(Player& me, Npc& npc, ClientReplication& net) {
    if (me.target() != &npc) SendCommand<&Player::CmdSetTarget>(&net, me, npc.id());
    if (me.ClosestDistance(npc) > me.interactionRange) {
        if (!me.agent.hasPath()) me.Navigate(npc.ClosestPointOnCollider(me.position()), me.interactionRange * 0.5f);
        return false;
    }
    return me.target() == &npc && me.state() == states::kIdle;
}

bool BotQuests::Play(Player& me, GameWorld& world, ClientReplication& net) {
    bool fulfilled = false;
    if (const KillQuest* held = HeldKillQuest(me, fulfilled)) {
        if (!fulfilled) return false;
        int32_t index = -1;
        Npc* npc = NearestNpcWith(
            me, world, [&](const ScriptableQuestOffer& o) { return o.completeHere && o.quest.Name() == held->Name(); },
            index);
        if (!npc) return false;
        if (Reach(me, *npc, net)) SendCommand<&Player::CmdCompleteQuest>(&net, me, index);
        return true;
    }
    int32_t index = -1;
    Npc* npc = NearestNpcWith(
        me, world,
        [&](const ScriptableQuestOffer& o) {
            const auto* kill = dynamic_cast<const KillQuest*>(o.quest.Get());
            return o.acceptHere && kill && me.CanAcceptQuest(*kill);
        },
        index);
    if (!npc) return false;
    if (Reach(me, *npc, net)) SendCommand<&Player::CmdAcceptQuest>(&net, me, index);
    return true;
}

}  // namespace dm::app
