#pragma once
// Party: the plain record every member's player holds in its synchronized `party` field. The party
// system fills it; this is its shape, its equality and the constants the experience rules read.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dm {

struct Party {
    static constexpr int32_t Capacity = 8;
    // Each member in proximity earns this fraction extra per other member in proximity.
    static constexpr float BonusExperiencePerMember = 0.1f;

    int32_t partyId = 0;                              // 0 or less: no party
    std::optional<std::vector<std::string>> members;  // character names, the master first; none when empty
    bool shareExperience = false;
    bool shareGold = false;

    bool operator==(const Party&) const = default;
    static Party Empty() { return {}; }

    bool Contains(const std::string& name) const {
        return members && std::find(members->begin(), members->end(), name) != members->end();
    }
    int32_t MemberCount() const { return members ? static_cast<int32_t>(members->size()) : 0; }
    bool IsFull() const { return MemberCount() >= Capacity; }
    // The master is the first member; empty without members.
    const std::string& master() const {
        static const std::string kNone;
        return members && !members->empty() ? members->front() : kNone;
    }
};

}  // namespace dm
