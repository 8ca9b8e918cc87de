// The player's quest rules: what it may accept and complete, the events that make progress (kills,
// quest locations) and the hand-in with its rewards. What an event means for a quest is the quest
// kind's business; the player only tells every quest still open, in list order, with its index.
#include <vector>

#include "content/name_hash.h"
#include "engine/core/rounding.h"
#include "world/object_tags.h"
#include "world/player/player.h"

namespace dm {

int32_t Player::GetQuestIndexByName(const std::string& questName) const {
    const int32_t hash = GetStableHashCode(questName);
    for (int32_t i = 0; i < quests.Count(); ++i)
        if (quests[i].hash == hash) return i;
    return -1;
}

int32_t Player::CountIncompleteQuests() const {
    int32_t count = 0;
    for (const Quest& quest : quests)
        if (!quest.completed) ++count;
    return count;
}

bool Player::HasCompletedQuest(const std::string& questName) const {
    const int32_t hash = GetStableHashCode(questName);
    for (const Quest& quest : quests)
        if (quest.hash == hash && quest.completed) return true;
    return false;
}

bool Player::HasActiveQuest(const std::string& questName) const {
    const int32_t hash = GetStableHashCode(questName);
    for (const Quest& quest : quests)
        if (quest.hash == hash && !quest.completed) return true;
    return false;
}

bool Player::CanAcceptQuest(const ScriptableQuest& quest) const {
    return CountIncompleteQuests() < activeQuestLimit && level.get() >= quest.requiredLevel &&
           GetQuestIndexByName(quest.Name()) == -1 &&
           (!quest.predecessor.IsSet() || HasCompletedQuest(quest.predecessor.Name()));
}

bool Player::CanCompleteQuest(const std::string& questName) const {
    const int32_t index = GetQuestIndexByName(questName);
    if (index == -1 || quests[index].completed) return false;
    const ScriptableQuest* data = quests[index].FindData();
    if (!data || !data->IsFulfilled(*this, quests[index])) return false;
    if (!data->rewardItem.IsSet()) return true;
    const ScriptableItem* reward = data->rewardItem.Get();
    return reward && InventoryCanAdd(Item(*reward), 1);
}

void Player::QuestsOnKilled(Entity& victim) {
    if (!IsServer()) return;
    for (int32_t i = 0; i < quests.Count(); ++i) {
        const Quest quest = quests[i];  // a copy: the quest may write its progress back
        // A quest whose definition was removed from the content simply hears nothing.
        if (quest.completed || !quest.FindData()) continue;
        quest.OnKilled(*this, i, victim);
    }
}

void Player::QuestsOnLocation(const WorldObject& location) {
    if (!IsServer()) return;
    for (int32_t i = 0; i < quests.Count(); ++i) {
        const Quest quest = quests[i];
        if (quest.completed || !quest.FindData()) continue;
        quest.OnLocation(*this, i, location);
    }
}

void Player::OnTriggerEnter(WorldObject& other) {
    Entity::OnTriggerEnter(other);
    if (IsServer() && other.tag() == tags::kQuestLocation) QuestsOnLocation(other);
}

// In a party the kill counts for every member in proximity, the killer included; otherwise for the
// killer alone.
void Player::CreditKill(Entity& victim) {
    if (party.get().partyId <= 0) {
        QuestsOnKilled(victim);
        return;
    }
    for (Player* member : GetPartyMembersInProximity()) member->QuestsOnKilled(victim);
}

bool Player::AcceptQuest(const ScriptableQuest& quest) {
    if (!IsServer() || !CanAcceptQuest(quest)) return false;
    quests.Add(Quest(quest));
    return true;
}

bool Player::CompleteQuest(const std::string& questName) {
    if (!IsServer() || !CanCompleteQuest(questName)) return false;
    const int32_t index = GetQuestIndexByName(questName);
    const Quest quest = quests[index];
    const ScriptableQuest& data = quest.data();
    quest.OnCompleted(*this);
    SetGold(SaturatingAdd(gold(), data.rewardGold));
    SetExperience(SaturatingAdd(experience(), SaturatingMul(data.rewardExperience, int64_t{expMultiplier.get()})));
    if (const ScriptableItem* reward = data.rewardItem.Get())
        InventoryAdd(Item(*reward), 1, kMaxUpgrade, 0, std::vector<int32_t>(kMaxUpgrade, 0));
    // Read again: the completion hooks may have written the record (never moved it).
    Quest done = quests[index];
    done.completed = true;
    quests.Set(index, done);
    return true;
}

}  // namespace dm
