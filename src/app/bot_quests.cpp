#include "app/bot_quests.h"

#include <functional>
#include <limits>
#include <optional>

#include "app/server_session.h"
#include "content/scene_definition.h"
#include "engine/core/log.h"
#include "world/npc/npc_template.h"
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

// Where the world scene places the nearest NPC with an offer that `wanted` accepts: the way to an NPC
// out of view, whose copy this client does not have.
template <typename Wanted>
std::optional<Vector3> NearestGiverPlace(const Player& me, Wanted wanted) {
    const auto* scenes = SceneDefinition::dict();
    const SceneDefinition* scene = scenes ? scenes->FindByName(kWorldScene) : nullptr;
    if (!scene) return std::nullopt;
    std::optional<Vector3> best;
    for (const ScenePlacement& placed : scene->objects) {
        const auto* npc = dynamic_cast<const NpcTemplate*>(placed.objectTemplate.Get());
        if (!npc) continue;
        for (const ScriptableQuestOffer& offer : npc->values.quests) {
            if (!wanted(offer)) continue;
            if (!best || Distance(me.position(), placed.position) < Distance(me.position(), *best))
                best = placed.position;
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
        if (done > seenCompleted_) {
            completed += static_cast<uint32_t>(done - seenCompleted_);
            // One line per hand-in, so whoever runs the bots can tell when the errand is done.
            log::Info("bot {}: quests completed: {}", me.name(), completed);
        }
    }
    seenQuests_ = me.quests.Count();
    seenCompleted_ = done;
}

bool BotQuests::Reach(Player& me, Npc& npc, ClientReplication& net) {
    if (me.target() != &npc) SendCommand<&Player::CmdSetTarget>(&net, me, npc.id());
    if (me.ClosestDistance(npc) > me.interactionRange) {
        // A walk that leads elsewhere (the hunt's) gives way to this one.
        const Vector3 goal = npc.ClosestPointOnCollider(me.position());
        if (!me.agent.hasPath() || Distance(me.agent.destination(), goal) > me.interactionRange)
            me.Navigate(goal, me.interactionRange * 0.5f);
        return false;
    }
    log::Debug("bot {}: at {} ({:.1f} m), target {}, {}", me.name(), npc.name(), me.ClosestDistance(npc),
               me.target() == &npc ? "it" : "another", me.state());
    return me.target() == &npc && me.state() == states::kIdle;
}

bool BotQuests::Play(Player& me, GameWorld& world, ClientReplication& net) {
    bool fulfilled = false;
    const KillQuest* held = HeldKillQuest(me, fulfilled);
    std::function<bool(const ScriptableQuestOffer&)> wanted;
    if (held) {
        if (!fulfilled) return false;
        wanted = [held](const ScriptableQuestOffer& o) { return o.completeHere && o.quest.Name() == held->Name(); };
    } else {
        wanted = [&me](const ScriptableQuestOffer& o) {
            const auto* kill = dynamic_cast<const KillQuest*>(o.quest.Get());
            return o.acceptHere && kill && me.CanAcceptQuest(*kill);
        };
    }
    int32_t index = -1;
    if (Npc* npc = NearestNpcWith(me, world, wanted, index)) {
        if (!Reach(me, *npc, net)) return true;
        if (held)
            SendCommand<&Player::CmdCompleteQuest>(&net, me, index);
        else
            SendCommand<&Player::CmdAcceptQuest>(&net, me, index);
        return true;
    }
    // Only a quest to hand in is worth the walk back to town; one to accept waits until a giver is seen.
    const std::optional<Vector3> place = held ? NearestGiverPlace(me, wanted) : std::nullopt;
    if (!place) return false;
    if (!me.agent.hasPath() || Distance(me.agent.destination(), *place) > me.interactionRange)
        me.Navigate(*place, me.interactionRange);
    return true;
}

}  // namespace dm::app
