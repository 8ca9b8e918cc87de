/*
 * Builds quest texts from the player's held record where there is one, and from a fresh record
 * otherwise.
 */
#include "client/panels/quest_texts.h"

#include "client/panels/record_view.h"

namespace dm {

QuestView ViewOfQuest(const Quest& quest, const Player& player) {
    if (!quest.FindData()) {
        const RecordView placeholder = PlaceholderView(ScriptableQuest::kFamilyName, quest.hash);
        return {placeholder.name, placeholder.tooltip, false};
    }
    return {quest.name(), quest.ToolTip(player), true};
}

std::string NpcQuestPopupText(const Player& player, const ScriptableQuest& quest) {
    const int32_t index = player.GetQuestIndexByName(quest.Name());
    // No held record: the reward check below does not apply yet.
    if (index == -1) return Quest(quest).ToolTip(player);
    std::string text = player.quests[index].ToolTip(player);
    const ScriptableItem* reward = quest.rewardItem.Get();
    // A reward that is set but has no definition here also gets the line; testing `reward` first
    // keeps a null from being dereferenced.
    if (quest.rewardItem.IsSet() && !(reward && player.InventoryCanAdd(Item(*reward), 1))) text += kNoInventorySpaceLine;
    return text;
}

}  // namespace dm
