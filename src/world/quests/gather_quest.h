#pragma once
// Gather quests: fulfilled while the inventory holds the amount of an item; completing takes exactly
// that amount away. Progress stays 0.
#include <cstdint>
#include <string>

#include "content/scriptable_quest.h"

namespace dm {

class GatherQuest : public ScriptableQuest {
public:
    static constexpr const char* kKindLabel = "gather quest";

    DefinitionRef<ScriptableItem> gatherItem;
    int32_t gatherAmount = 1;

    // "gatherItem", "gatherAmount" (at least 1).
    void Read(FieldReader& reader) override;
    // False without a gatherItem.
    bool IsFulfilled(const Player& player, const Quest& quest) const override;
    void OnCompleted(Player& player, const Quest& quest) const override;
    // {GATHERAMOUNT}; with a gatherItem also {GATHERITEM} and {GATHERED} (never above the amount).
    std::string ToolTip(const Player& player, const Quest& quest) const override;

private:
    int64_t Gathered(const Player& player) const;
};

}  // namespace dm
