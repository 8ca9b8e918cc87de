/*
 * Uses quest progress as a flag, 0 for not reached and 1 for reached, set by OnLocation and read
 * by the other two methods. The quest's own name is the link to its place, so renaming one without
 * the other breaks it.
 */
#include "world/quests/location_quest.h"

#include "content/quest_record.h"
#include "content/text_format.h"
#include "world/player/player.h"

namespace dm {

void LocationQuest::OnLocation(Player& player, int32_t questIndex, const WorldObject& location) const {
    if (!player.quests.ValidIndex(questIndex) || location.name() != Name()) return;
    Quest quest = player.quests[questIndex];
    // Entering again leaves the list unwritten.
    if (quest.progress == 1) return;
    quest.progress = 1;
    player.quests.Set(questIndex, quest);
}

bool LocationQuest::IsFulfilled(const Player&, const Quest& quest) const { return quest.progress == 1; }

std::string LocationQuest::ToolTip(const Player& player, const Quest& quest) const {
    std::string tip = ScriptableQuest::ToolTip(player, quest);
    ReplaceAll(tip, "{LOCATIONSTATUS}", quest.progress == 0 ? "Pending" : "Done");
    return tip;
}

}  // namespace dm
