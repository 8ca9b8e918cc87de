#pragma once
// QuestGivers: where the scene's NPCs stand that offer quests, and what each offers the player now: a
// quest to take (an offer it can accept there) or one to hand in (an active quest it can complete
// there). The world map and the minimap mark them, a hand-in before a new quest, as the NPC's own
// marker over its head does. Read from the scene's placements, so a giver far out of view is marked too.
#include <vector>

#include "client/panels/map_dots.h"
#include "engine/core/math.h"
#include "world/quest_offer.h"

namespace dm {

class SceneDefinition;

enum class QuestGiverMark { None, Take, HandIn };

struct QuestGiver {
    Vector3 position;
    std::vector<ScriptableQuestOffer> offers;
};

class QuestGivers {
public:
    static constexpr Color kTakeColor = Color{0.25f, 0.75f, 1.0f, 1.0f};
    static constexpr Color kHandInColor = Color{0.25f, 0.88f, 0.44f, 1.0f};

    // Every placed NPC with at least one quest offer.
    void Place(const SceneDefinition& scene);
    static QuestGiverMark MarkFor(const QuestGiver& giver, const Player& player);
    // A square of `side` pixels for each giver with something for the player within `view`.
    void AddTo(MapDots& dots, const GroundView& view, Vector2 size, const Player& player, float side) const;

    std::vector<QuestGiver> givers;
};

}  // namespace dm
