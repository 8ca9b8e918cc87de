#pragma once
// The narrative: six story texts, chosen by index, that the narrative panel shows. They are content (a
// template of kind "Narrative" placed in the scene as the object named "Narrative"), in the order of the
// story: 0 the welcome in the first town, 1 early progress, 2 ready for the canyon, 3 the canyon, 4 the
// canyon conquered, 5 victory. Showing a text is a request the client's narrative panel takes up.
//
// Every client has the scene's narrative object; the server tells one player's client to show a text
// with TargetShowNarrativeText, a call that travels on that player's net id (RemoteReceiverOf finds the
// narrative from the player). The server shows text i when a player reaches `levels[i]` (0: never by
// level; text 0 is the welcome a new character's own client shows at its first start).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "content/object_template.h"
#include "engine/scene/world_object.h"

namespace dm {

class Player;

class Narrative final : public WorldObject {
public:
    static constexpr int kTextCount = 6;
    static constexpr const char* kObjectName = "Narrative";

    explicit Narrative(std::array<std::string, kTextCount> texts, std::array<int32_t, kTextCount> levels = {});
    bool WantsUpdate() const override { return false; }

    // The narrative of the world `object` (a player) is in: what its calls run on.
    static Narrative* RemoteReceiverOf(WorldObject& object);
    // The client side of the call: shows text `index` (a packed int32 on the wire).
    void TargetShowNarrativeText(int32_t index);
    // Server: tells the client that owns `player` to show text `index` (a host's own player at once).
    static void ShowTo(Player& player, int32_t index);
    // The text whose level `level` is, or nullopt.
    std::optional<int32_t> TextForLevel(int32_t level) const;

    const std::array<std::string, kTextCount>& narrativeTexts() const { return texts_; }
    // Asks the panel to open with text `index`; an index outside 0 to 5 is ignored.
    void ShowNarrativeText(int32_t index);
    // The text the panel should open with, once: a second call returns nothing until the next request.
    std::optional<int32_t> TakeRequest();

private:
    std::array<std::string, kTextCount> texts_;
    std::array<int32_t, kTextCount> levels_{};
    std::optional<int32_t> request_;
};

// The object named "Narrative" in the world, or null when the scene has none.
Narrative* FindNarrative(const World& world);

// Template kind "Narrative": "texts", a list of exactly six texts, and "levels", the level at which the
// server shows each (six numbers, 0 for never; all 0 when left out).
class NarrativeTemplate : public ObjectTemplate {
public:
    static constexpr const char* kKindLabel = "narrative";
    std::array<std::string, Narrative::kTextCount> texts;
    std::array<int32_t, Narrative::kTextCount> levels{};

    void Read(FieldReader& reader) override;

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

// Registers the kinds of this layer and the player hook that shows the story's texts at their levels;
// the program calls it once at start-up.
void RegisterAreaKinds();

}  // namespace dm
