#pragma once
// The content of the lobby tests: the three classes in the order the creation screen expects (Warrior,
// Archer, Mage), each with a sword slot, in memory.
#include <memory>
#include <string>

#include "content/content.h"
#include "content/content_families.h"
#include "world/character_template.h"

namespace dm::test {

inline std::shared_ptr<Content> LobbyContent() {
    RegisterContentFamilies();
    RegisterPlayerKinds();
    auto source = std::make_shared<MemorySource>();
    source->Add("items/Sword.json", R"({"kind": "ScriptableItem", "maxStack": 1})");
    for (const char* name : {"Warrior", "Archer", "Mage"})
        source->Add(std::string("templates/") + name + ".json",
                    R"({"kind": "Player", "healthMax": 300, "inventorySize": 4,
                        "equipmentInfo": [{"requiredCategory": "Weapon", "defaultItem": {"item": "Sword"}}]})");
    return std::make_shared<Content>(source);
}

}  // namespace dm::test
