#pragma once
// Helpers of the scene and template tests: the real families registered, and content checked from
// in-memory files.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/content.h"
#include "content/content_families.h"

namespace dm::test {

using SceneFiles = std::vector<std::pair<std::string, std::string>>;

// Templates the scenes of the tests place, and an item for references of the wrong family.
inline const SceneFiles& SceneBaseFiles() {
    static const SceneFiles files = {
        {"templates/Rock.json", R"({"kind": "Prop", "tag": "Scenery", "collider": {"size": [2, 2, 2]}})"},
        {"templates/Signpost.json", R"({"kind": "Prop"})"},
        {"items/Stone.json", R"({"kind": "ScriptableItem"})"},
    };
    return files;
}

// Every error of the base files plus `files`, checked from memory.
inline ContentErrors CheckScene(const SceneFiles& files) {
    RegisterContentFamilies();
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : SceneBaseFiles()) source->Add(path, text);
    for (const auto& [path, text] : files) source->Add(path, text);
    Content content(source);
    return content.CheckAll();
}

inline std::string Describe(const ContentErrors& errors) {
    std::string text;
    for (const auto& e : errors) text += "\n  " + e.Text();
    return text.empty() ? " (none)" : text;
}

}  // namespace dm::test
