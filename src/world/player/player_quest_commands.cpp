// The two quest commands a client sends at an NPC. Each names an offer of the targeted NPC by its index;
// after the NPC test (Player::NpcInReach) and the offer's own flag, the player's rules decide. A command
// that fails a check changes nothing and sends nothing back.
#include "world/npc/npc.h"
#include "world/player/player.h"

namespace dm {

namespace {
const ScriptableQuestOffer* OfferInReach(const Player& player, int32_t npcQuestIndex) {
    const Npc* npc = player.NpcInReach();
    if (!npc || npcQuestIndex < 0 || static_cast<size_t>(npcQuestIndex) >= npc->quests.size()) return nullptr;
    return &npc->quests[static_cast<size_t>(npcQuestIndex)];
}
}  // namespace

void Player::CmdAcceptQuest(int32_t npcQuestIndex) {
    if (!IsServer()) return;
    const ScriptableQuestOffer* offer = OfferInReach(*this, npcQuestIndex);
    if (!offer || !offer->acceptHere) return;
    if (const ScriptableQuest* quest = offer->quest.Get()) AcceptQuest(*quest);
}

void Player::CmdCompleteQuest(int32_t npcQuestIndex) {
    if (!IsServer()) return;
    const ScriptableQuestOffer* offer = OfferInReach(*this, npcQuestIndex);
    if (!offer || !offer->completeHere || !offer->quest.IsSet()) return;
    CompleteQuest(offer->quest.Name());
}

}  // namespace dm
