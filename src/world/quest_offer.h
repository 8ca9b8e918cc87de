#pragma once
// What an NPC offers of a quest: accepting it there, completing it there, or both. The NPC's questions
// about its offers are asked for one player and read only that player's replicated state, so clients ask
// them too (the quest marker, the NPC quest window).
#include <cstdint>
#include <string>
#include <vector>

#include "content/definition.h"
#include "content/scriptable_quest.h"

namespace dm {

class FieldReader;
class Player;

struct ScriptableQuestOffer {
    DefinitionRef<ScriptableQuest> quest;
    bool acceptHere = true;
    bool completeHere = true;
};

// One entry of an NPC's "quests": {"quest", "acceptHere", "completeHere"}.
void ReadQuestOffer(FieldReader& reader, ScriptableQuestOffer& offer);

// Some offer with acceptHere whose quest the player can accept.
bool CanPlayerAcceptAnyQuestHere(const std::vector<ScriptableQuestOffer>& offers, const Player& player);
// Some offer with completeHere whose quest the player can complete.
bool CanPlayerCompleteAnyQuestHere(const std::vector<ScriptableQuestOffer>& offers, const Player& player);
// The offered quests, in offer order, that the player can accept here or holds active and can hand in
// here. Offers naming a quest the content lacks are left out.
std::vector<const ScriptableQuest*> QuestsVisibleFor(const std::vector<ScriptableQuestOffer>& offers,
                                                     const Player& player);
// The first offer whose quest has that name, -1 when there is none: the index the commands take.
int32_t QuestOfferIndex(const std::vector<ScriptableQuestOffer>& offers, const std::string& questName);
// The marker over an NPC: "?" when the player can complete a quest here, else "!" when it can accept
// one here, else empty.
std::string QuestMarker(const std::vector<ScriptableQuestOffer>& offers, const Player& player);

}  // namespace dm
