/*
 * Works out, for one player, what a list of quest offers comes to: what can be accepted or
 * completed, what to list and which marker to show. Each query walks the offers in order and only
 * reads the player. QuestMarker is built from the two yes-or-no checks.
 */
#include "world/quest_offer.h"

#include "content/field_reader.h"
#include "world/player/player.h"

namespace dm {

void ReadQuestOffer(FieldReader& r, ScriptableQuestOffer& offer) {
    r.Read("quest", offer.quest);
    r.Read("acceptHere", offer.acceptHere);
    r.Read("completeHere", offer.completeHere);
    if (!offer.quest.IsSet()) r.Fail("quest", "is required");
}

bool CanPlayerAcceptAnyQuestHere(const std::vector<ScriptableQuestOffer>& offers, const Player& player) {
    for (const ScriptableQuestOffer& offer : offers) {
        const ScriptableQuest* quest = offer.quest.Get();
        if (offer.acceptHere && quest && player.CanAcceptQuest(*quest)) return true;
    }
    return false;
}

// Goes by the quest's name alone, so unlike the accept check it never resolves the definition.
bool CanPlayerCompleteAnyQuestHere(const std::vector<ScriptableQuestOffer>& offers, const Player& player) {
    for (const ScriptableQuestOffer& offer : offers)
        if (offer.completeHere && offer.quest.IsSet() && player.CanCompleteQuest(offer.quest.Name())) return true;
    return false;
}

std::vector<const ScriptableQuest*> QuestsVisibleFor(const std::vector<ScriptableQuestOffer>& offers,
                                                     const Player& player) {
    std::vector<const ScriptableQuest*> visible;
    for (const ScriptableQuestOffer& offer : offers) {
        const ScriptableQuest* quest = offer.quest.Get();
        if (!quest) continue;
        // Being active is enough for the second half, so a quest still in progress is listed
        // before it can be completed.
        if ((offer.acceptHere && player.CanAcceptQuest(*quest)) ||
            (offer.completeHere && player.HasActiveQuest(quest->Name())))
            visible.push_back(quest);
    }
    return visible;
}

// With the same quest offered twice, the lower index wins. Test for -1 before using the result as
// an index.
int32_t QuestOfferIndex(const std::vector<ScriptableQuestOffer>& offers, const std::string& questName) {
    for (size_t i = 0; i < offers.size(); ++i)
        if (offers[i].quest.Name() == questName) return static_cast<int32_t>(i);
    return -1;
}

std::string QuestMarker(const std::vector<ScriptableQuestOffer>& offers, const Player& player) {
    // Completing is asked first, so a player who could do both sees "?".
    if (CanPlayerCompleteAnyQuestHere(offers, player)) return "?";
    if (CanPlayerAcceptAnyQuestHere(offers, player)) return "!";
    return "";
}

}  // namespace dm
