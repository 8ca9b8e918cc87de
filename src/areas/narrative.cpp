/*
 * Carries story texts from content to a player's screen. NarrativeTemplate::Read validates the
 * lists and NewObject copies them into a Narrative in the world. On the server the level-up hook
 * asks TextForLevel for an index and ShowTo sends it to the player's client, where
 * ShowNarrativeText stores it as a request until TakeRequest collects it.
 */
#include "areas/narrative.h"

#include <utility>
#include <vector>

#include "areas/instance.h"
#include "areas/instance_floor_check.h"
#include "areas/portal.h"
#include "content/content_families.h"
#include "content/field_reader.h"
#include "engine/core/hooks.h"
#include "engine/scene/world.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

Narrative::Narrative(std::array<std::string, kTextCount> texts, std::array<int32_t, kTextCount> levels)
    : WorldObject(kObjectName), texts_(std::move(texts)), levels_(levels) {}

// Gives null for an object that is no player, a player outside a world, or a world without a
// narrative, so callers must test the result.
Narrative* Narrative::RemoteReceiverOf(WorldObject& object) {
    auto* player = dynamic_cast<Player*>(&object);
    return player && player->ownerWorld() ? FindNarrative(*player->ownerWorld()) : nullptr;
}

void Narrative::TargetShowNarrativeText(int32_t index) { ShowNarrativeText(index); }

void Narrative::ShowTo(Player& player, int32_t index) {
    // The world test must precede player.world() below. An index outside 0 to 5 is dropped here,
    // before anything is sent.
    if (index < 0 || index >= kTextCount || !player.HasWorld()) return;
    player.world().TargetCall<&Narrative::TargetShowNarrativeText>(
        player,
        [&] {
            if (Narrative* n = RemoteReceiverOf(player)) n->ShowNarrativeText(index);
        },
        index);
}

std::optional<int32_t> Narrative::TextForLevel(int32_t level) const {
    // The first match wins when two texts share a level. With levels 0, 5, 10, 0, 0, 0, level 5
    // gives text 1 and level 7 gives nothing; the test above 0 keeps unused entries from matching
    // level 0.
    for (int32_t i = 0; i < kTextCount; ++i)
        if (levels_[size_t(i)] > 0 && levels_[size_t(i)] == level) return i;
    return std::nullopt;
}

void Narrative::ShowNarrativeText(int32_t index) {
    // There is one slot, not a queue: a new request replaces one that was not yet taken.
    if (index >= 0 && index < kTextCount) request_ = index;
}

std::optional<int32_t> Narrative::TakeRequest() { return std::exchange(request_, std::nullopt); }

Narrative* FindNarrative(const World& world) { return dynamic_cast<Narrative*>(world.FindByName(Narrative::kObjectName)); }

void NarrativeTemplate::Read(FieldReader& r) {
    ObjectTemplate::Read(r);
    std::vector<std::string> read;
    r.Read("texts", read);
    if (read.size() != texts.size()) {
        r.Fail("texts", "must hold exactly 6 texts, one for each step of the story");
        return;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        // Reading goes on after an empty text, so each empty one gets its own error.
        if (read[i].empty()) r.Fail("texts", "text " + std::to_string(i) + " is empty");
        texts[i] = read[i];
    }
    // Read as 64-bit numbers so that the range check below sees the full value before it is
    // narrowed to int32_t.
    std::vector<int64_t> atLevels;
    r.Read("levels", atLevels);
    if (atLevels.empty()) return;
    if (atLevels.size() != levels.size()) {
        r.Fail("levels", "must hold exactly 6 levels, one for each text (0: never shown by level)");
        return;
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        if (atLevels[i] < 0 || atLevels[i] > 1000000)
            r.Fail("levels", "level " + std::to_string(i) + " must be 0 (never) or a level up to 1000000");
        else
            levels[i] = int32_t(atLevels[i]);
    }
}

std::unique_ptr<WorldObject> NarrativeTemplate::NewObject() const {
    return std::make_unique<Narrative>(texts, levels);
}

void RegisterAreaKinds() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ObjectTemplate>();
    kinds.Add<ObjectTemplate, NarrativeTemplate>("Narrative");
    kinds.Add<ObjectTemplate, InstanceTemplate>("Instance");
    kinds.Add<ObjectTemplate, PortalTemplate>("Portal");
    kinds.Add<ObjectTemplate, PortalToInstanceTemplate>("PortalToInstance");
    RegisterInstanceFloorCheck();
    // The story moves on with the player's level: once per level reached, on the server.
    Hooks().Register<Player>(Player::kClassName, "OnLevelUp_", "OnLevelUp_Narrative", [](Player& player) {
        // Only the server goes on, so a client running the same hook does not show the text a
        // second time.
        if (!player.IsServer() || !player.ownerWorld()) return;
        const Narrative* narrative = FindNarrative(*player.ownerWorld());
        if (!narrative) return;
        if (const auto text = narrative->TextForLevel(player.level.get())) Narrative::ShowTo(player, *text);
    });
}

}  // namespace dm
