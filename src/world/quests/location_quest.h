#pragma once
// Location quests: done once the player has entered the quest location volume named like the quest.
#include <string>

#include "content/scriptable_quest.h"

namespace dm {

class LocationQuest : public ScriptableQuest {
public:
    static constexpr const char* kKindLabel = "location quest";

    // Progress becomes 1 when `location` is named like this quest; entering again keeps it at 1.
    void OnLocation(Player& player, int32_t questIndex, const WorldObject& location) const override;
    bool IsFulfilled(const Player& player, const Quest& quest) const override;
    // {LOCATIONSTATUS}: "Pending" until the place was reached, then "Done".
    std::string ToolTip(const Player& player, const Quest& quest) const override;
};

}  // namespace dm
