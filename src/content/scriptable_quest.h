#pragma once
// Base of every quest definition; the kinds (kill, gather, location) derive from it.
#include <cstdint>
#include <string>

#include "content/content.h"
#include "content/definition.h"
#include "content/scriptable_item.h"

namespace dm {

class Entity;
class FieldReader;
class Player;
class WorldObject;
struct Quest;

class ScriptableQuest : public Definition {
public:
    using Family = ScriptableQuest;
    static constexpr const char* kFamilyName = "ScriptableQuest";
    static constexpr const char* kDuplicateExample = "BeginnerQuest";
    static constexpr const char* kKindLabel = "quest";
    static const Registry<ScriptableQuest>* dict();

    std::string toolTip;
    int32_t requiredLevel = 0;
    DefinitionRef<ScriptableQuest> predecessor;
    int64_t rewardGold = 0;
    int64_t rewardExperience = 0;
    DefinitionRef<ScriptableItem> rewardItem;

    virtual void Read(FieldReader& reader);

    virtual void OnKilled(Player&, int32_t /*questIndex*/, Entity& /*victim*/) const {}
    // The player entered a quest location volume; `location` is the volume's object.
    virtual void OnLocation(Player&, int32_t /*questIndex*/, const WorldObject& /*location*/) const {}
    virtual bool IsFulfilled(const Player& player, const Quest& quest) const = 0;
    virtual void OnCompleted(Player&, const Quest&) const {}
    // {NAME}, {REWARDGOLD}, {REWARDEXPERIENCE}, {REWARDITEM}; kinds add their tokens.
    virtual std::string ToolTip(const Player& player, const Quest& quest) const;
};

}  // namespace dm
