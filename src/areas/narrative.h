#pragma once
// The narrative: six story texts, chosen by index, that the narrative panel shows. They are content (a
// template of kind "Narrative" placed in the scene as the object named "Narrative"), in the order of the
// story: 0 the welcome in the first town, 1 early progress, 2 ready for the canyon, 3 the canyon, 4 the
// canyon conquered, 5 victory. Showing a text is a request the client's narrative panel takes up.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "content/object_template.h"
#include "engine/scene/world_object.h"

namespace dm {

class Narrative final : public WorldObject {
public:
    static constexpr int kTextCount = 6;
    static constexpr const char* kObjectName = "Narrative";

    explicit Narrative(std::array<std::string, kTextCount> texts);
    bool WantsUpdate() const override { return false; }

    const std::array<std::string, kTextCount>& narrativeTexts() const { return texts_; }
    // Asks the panel to open with text `index`; an index outside 0 to 5 is ignored.
    void ShowNarrativeText(int32_t index);
    // The text the panel should open with, once: a second call returns nothing until the next request.
    std::optional<int32_t> TakeRequest();

private:
    std::array<std::string, kTextCount> texts_;
    std::optional<int32_t> request_;
};

// The object named "Narrative" in the world, or null when the scene has none.
Narrative* FindNarrative(const World& world);

// Template kind "Narrative": "texts", a list of exactly six texts.
class NarrativeTemplate : public ObjectTemplate {
public:
    static constexpr const char* kKindLabel = "narrative";
    std::array<std::string, Narrative::kTextCount> texts;

    void Read(FieldReader& reader) override;

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

// Registers the kinds of this layer; the program calls it once at start-up.
void RegisterAreaKinds();

}  // namespace dm
