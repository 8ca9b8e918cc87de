/*
 * Fills the lobby world with one player object per listed character and translates between those
 * objects and positions in the character list. Show empties the scene, builds each object from its
 * class template and records its id beside its list position; Preview and IndexAt then search
 * these records in opposite directions. The records keep ids instead of pointers, so Preview looks
 * the object up in objects_ each time.
 */
#include "client/screens/character_previews.h"

#include "client/client_targeting.h"
#include "content/object_template.h"
#include "engine/core/log.h"
#include "world/player/player.h"

namespace dm {

CharacterPreviews::CharacterPreviews(std::vector<Location> selectionLocations)
    : locations_(std::move(selectionLocations)) {}

std::vector<CharacterPreviews::Location> CharacterPreviews::DefaultLocations() {
    return {{{-3, 0, 0.6f}, 170}, {{-1, 0, 0}, 175}, {{1, 0, 0}, 185}, {{3, 0, 0.6f}, 190}};
}

CharacterPreviews::~CharacterPreviews() { objects_.Clear(); }

void CharacterPreviews::Clear() {
    for (const Standing& s : previews_) objects_.Destroy(s.object);
    previews_.clear();
    marked_ = -1;
    objects_.Frame();  // the destroy pass: the names are free for the next list at once
}

void CharacterPreviews::Show(const CharactersAvailableMsg& message) {
    Clear();
    for (size_t i = 0; i < message.characters.size(); ++i) {
        const CharacterPreview& character = message.characters[i];
        const ObjectTemplate* classTemplate = ObjectTemplate::dict()->FindByName(character.className);
        if (!classTemplate) {
            log::Warning("character preview: no class template {} for {}", character.className, character.name);
            continue;
        }
        // The place follows the list position, not the number placed so far: a character skipped
        // above leaves its place empty. With the four default locations, indices 0 to 3 fit and
        // index 4 is skipped.
        if (i >= locations_.size()) {
            log::Warning("character preview: no location for character {}", i);
            continue;
        }
        const Location& at = locations_[i];
        WorldObject* object =
            world_.Instantiate(*classTemplate, at.position, Quaternion::Euler(0, at.yaw, 0));
        auto* player = dynamic_cast<Player*>(object);
        if (!player) {
            // Destroyed here because Clear only reaches objects recorded in previews_; this one
            // would otherwise stay in the scene.
            if (object) objects_.Destroy(object->id());
            log::Warning("character preview: {} is no player class", character.className);
            continue;
        }
        player->SetName(character.name);
        player->className = character.className;
        for (const ItemSlot& slot : character.equipment) player->equipment.Add(slot);
        previews_.push_back({player->id(), int32_t(i)});
    }
    objects_.Frame();  // they begin: colliders in place for clicks
}

// Recorded indices start at 0, so the -1 of an unset marker matches none and gives nullptr.
Entity* CharacterPreviews::Preview(int32_t index) const {
    for (const Standing& s : previews_)
        if (s.index == index) return dynamic_cast<Entity*>(objects_.Find(s.object));
    return nullptr;
}

int32_t CharacterPreviews::IndexAt(const CameraRay& ray) {
    const auto hit = CastClick(world_, ray);
    if (!hit || !hit->entity) return -1;
    for (const Standing& s : previews_)
        if (s.object == hit->entity->id()) return s.index;
    return -1;
}

}  // namespace dm
