#pragma once
// CharacterPreviews: the lobby scene, where the account's characters stand, one at each of the
// selection locations, built from their class templates and wearing their equipment. A click (or a tap
// on a name in the selection screen) selects one; the selected preview carries the selection marker.
//
// The lobby is a world of its own with the client role only: its previews are never simulated, never
// sent to anyone (a host's world would replicate them) and never counted among the online players.
#include <cstdint>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/object_id.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "protocol/lobby_messages.h"
#include "world/game_world.h"

namespace dm {

class Entity;

class CharacterPreviews {
public:
    // Where previews stand, in list order; at least as many as the character limit.
    struct Location {
        Vector3 position;
        float yaw = 180;  // degrees: facing the lobby camera
    };

    explicit CharacterPreviews(std::vector<Location> selectionLocations = DefaultLocations());
    // Four places in a shallow arc in front of the lobby camera.
    static std::vector<Location> DefaultLocations();
    ~CharacterPreviews();
    CharacterPreviews(const CharacterPreviews&) = delete;
    CharacterPreviews& operator=(const CharacterPreviews&) = delete;

    // Replaces the previews with the list's characters. A character whose class has no template, or
    // beyond the last location, is skipped with a warning.
    void Show(const CharactersAvailableMsg& message);
    // Removes every preview and the marker.
    void Clear();

    // The preview at `ray` (a click from the camera), -1 when it hits none.
    int32_t IndexAt(const CameraRay& ray);
    // The preview of character `index`, or nullptr.
    Entity* Preview(int32_t index) const;
    size_t Count() const { return previews_.size(); }

    // The marker goes on the selected preview; every other preview has none.
    void Mark(int32_t selection) { marked_ = selection; }
    // The preview that carries the marker, or nullptr.
    Entity* Marked() const { return Preview(marked_); }

    // The lobby scene, for the view that draws it.
    GameWorld& world() { return world_; }
    // Where the lobby camera stands: a little to the left of the previews, so that they stand right of
    // the selection screen, which keeps to the window's left edge.
    Vector3 cameraPosition{-1.6f, 2.4f, -8};
    Vector3 cameraTarget{-1.6f, 1, 0};

private:
    struct Standing {
        ObjectId object = kNoObject;
        int32_t index = -1;  // SelectableCharacter.index: the position in the character list
    };

    ManualClock clock_;
    Random random_{1};
    World objects_{clock_, random_};
    GameWorld world_{objects_, {false, true}};
    std::vector<Location> locations_;
    std::vector<Standing> previews_;
    int32_t marked_ = -1;
};

}  // namespace dm
