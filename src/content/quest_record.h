#pragma once
// A quest a player has accepted.
#include <cstdint>
#include <string>

#include "content/scriptable_quest.h"

namespace dm {

struct Quest {
    // The class name of its hook lists.
    static constexpr char kClassName[] = "Quest";
    int32_t hash = 0;
    int32_t progress = 0;
    bool completed = false;

    Quest() = default;
    explicit Quest(const ScriptableQuest& data) : hash(data.Hash()) {}
    bool operator==(const Quest&) const = default;

    const ScriptableQuest& data() const;
    // The definition, or nullptr when the content no longer has it.
    const ScriptableQuest* FindData() const;
    const std::string& name() const { return data().Name(); }
    int64_t rewardGold() const { return data().rewardGold; }
    int64_t rewardExperience() const { return data().rewardExperience; }
    const ScriptableItem* rewardItem() const { return data().rewardItem.Get(); }

    void OnKilled(Player& player, int32_t questIndex, Entity& victim) const { data().OnKilled(player, questIndex, victim); }
    void OnLocation(Player& player, int32_t questIndex, const WorldObject& location) const {
        data().OnLocation(player, questIndex, location);
    }
    bool IsFulfilled(const Player& player) const { return data().IsFulfilled(player, *this); }
    // The definition's completion, then the "Completed_" hooks of Quest with the definition.
    void OnCompleted(Player& player) const;
    // {STATUS} is "<i>Complete!</i>" once fulfilled, then the "ToolTip_" hooks of Quest.
    std::string ToolTip(const Player& player) const;
};

}  // namespace dm
