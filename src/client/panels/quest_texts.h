#pragma once
// What the quest windows show of a quest: its name and the popup's text. A record whose definition the
// client's content lacks is shown as a placeholder, as every record is (record_view.h).
#include <string>

#include "content/quest_record.h"
#include "content/scriptable_quest.h"
#include "world/player/player.h"

namespace dm {

// The quest's name and tooltip for `player`; a placeholder for a definition this client lacks.
struct QuestView {
    std::string name;
    std::string tooltip;
    bool known = true;
};
QuestView ViewOfQuest(const Quest& quest, const Player& player);

inline constexpr const char* kNoInventorySpaceLine = "\n<color=red>Not enough inventory space!</color>";

// The NPC quest popup's text: the tooltip of a fresh record while the player does not hold the quest;
// otherwise the held record's tooltip, and the red line when its reward item does not fit.
std::string NpcQuestPopupText(const Player& player, const ScriptableQuest& quest);

}  // namespace dm
