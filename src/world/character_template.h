#pragma once
// The "Player" template kind: one character class ("Warrior", "Archer", "Mage"), from which every
// character of that class is made. The kind is named after the class of object it makes, like "Monster";
// the template's own name is the class name characters are created with.
#include <cstdint>
#include <memory>
#include <vector>

#include "content/object_template.h"
#include "world/player/player.h"

namespace dm {

class CharacterTemplate : public ObjectTemplate {
public:
    static constexpr const char* kKindLabel = "character class template";

    // An item a new character starts with: entry i goes into inventory slot i.
    struct ItemAndAmount {
        DefinitionRef<ScriptableItem> item;
        int32_t amount = 1;
    };

    PlayerTemplateValues values;
    std::vector<ItemAndAmount> defaultItems;
    // ---- inventory: the equipment slots; the eight default slots when the template names none ----
    std::vector<EquipmentInfo> equipmentInfo = DefaultEquipmentInfo();

    // The shared entity fields, then the player's own: "className" (the template's name when absent),
    // "maxLevel", "experienceMax" {"multiplier", "baseValue"}, "offenderBuff", "murdererBuff",
    // "attackToMoveRangeRatio", "expMultiplierItem", "audioClipDeath", "audioClipLevelUp",
    // "interactionRange", "seatOffsetY", "inventorySize", "chat" {"allChatRequiredItem", "maxLength"}, and "defaultItems",
    // a list of {"item", "amount"}; and
    // "equipmentInfo", a list of {"requiredCategory", "location", "defaultItem": {"item", "amount"}}.
    void Read(FieldReader& reader) override;
    bool IsNetworked() const override { return true; }

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

// Registers the template family and the "Player" kind; the program calls it once at start-up.
void RegisterPlayerKinds();

}  // namespace dm
