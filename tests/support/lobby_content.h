#pragma once
// The content of the lobby tests: the three classes in the order the creation screen expects (Warrior,
// Archer, Mage), each with a sword slot, in memory; `more` adds files (path, text) to it.
#include <map>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/content_families.h"
#include "world/character_template.h"

namespace dm::test {

inline std::shared_ptr<Content> LobbyContent(const std::map<std::string, std::string>& more = {}) {
    RegisterContentFamilies();
    RegisterPlayerKinds();
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : more) source->Add(path, text);
    source->Add("items/Sword.json", R"({"kind": "ScriptableItem", "maxStack": 1})");
    for (const char* name : {"Warrior", "Archer", "Mage"})
        source->Add(std::string("templates/") + name + ".json",
                    R"({"kind": "Player", "healthMax": 300, "inventorySize": 4,
                        "equipmentInfo": [{"requiredCategory": "Weapon", "defaultItem": {"item": "Sword"}}]})");
    return std::make_shared<Content>(source);
}

}  // namespace dm::test
