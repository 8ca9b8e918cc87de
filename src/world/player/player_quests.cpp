// The quest events that combat raises on a player. What a kill means for a quest is the quest kind's
// business; the player only tells every quest still open, in list order, with its index.
#include "world/player/player.h"

namespace dm {

void Player::QuestsOnKilled(Entity& victim) {
    if (!IsServer()) return;
    for (int32_t i = 0; i < quests.Count(); ++i) {
        const Quest quest = quests[i];  // a copy: the quest may write its progress back
        if (quest.completed) continue;
        // A quest whose definition was removed from the content simply hears nothing.
        const Registry<ScriptableQuest>* registry = ScriptableQuest::dict();
        if (!registry || !registry->Find(quest.hash)) continue;
        quest.OnKilled(*this, i, victim);
    }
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

}  // namespace dm
