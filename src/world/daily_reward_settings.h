#pragma once
// The daily rewards of a world: the reward of each day number and whether a day is earned only after a
// while in the world. One definition of kind "TovDaily" in the content; server and clients read the same.
#include <cstdint>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/definition.h"
#include "world/equipment_info.h"

namespace dm {

class FieldReader;

// The reward of one day number.
struct Rewards {
    std::string name;
    std::vector<ScriptableItemAndAmount> reward;  // entries without an item are skipped
    int64_t gold = 0;
    int32_t coins = 0;
};

class TovDaily : public Definition {
public:
    using Family = TovDaily;
    static constexpr const char* kFamilyName = "TovDaily";
    static constexpr const char* kDuplicateExample = "DailyRewards";
    static constexpr const char* kKindLabel = "daily rewards";
    static const Registry<TovDaily>* dict();
    // The first definition of the current content; the defaults (one empty reward) when it has none.
    static const TovDaily& Current();

    std::vector<Rewards> ListRewards = std::vector<Rewards>(1);  // entry d - 1: the reward of day d
    bool useTimeSpentInTheGame = false;
    float timeInGame = 10;
    bool autoOpenRewardsPanel = false;

    void Read(FieldReader& reader);

    // The reward of day number `day`, or nullptr when the list has none.
    const Rewards* RewardOfDay(int32_t day) const;
};

}  // namespace dm
