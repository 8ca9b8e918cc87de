/*
 * Collects the quest-offering NPCs of a scene once, then judges their offers against the player on
 * each drawing, so marks follow the player's quests without placing again.
 */
#include "client/panels/quest_givers.h"

#include "content/scene_definition.h"
#include "world/npc/npc_template.h"

namespace dm {

// Replaces the previous scene's givers. A placement whose template is missing or not an NPC's
// fails the cast and is skipped.
void QuestGivers::Place(const SceneDefinition& scene) {
    givers.clear();
    for (const ScenePlacement& placed : scene.objects) {
        const auto* npc = dynamic_cast<const NpcTemplate*>(placed.objectTemplate.Get());
        if (npc && !npc->values.quests.empty()) givers.push_back({placed.position, npc->values.quests});
    }
}

QuestGiverMark QuestGivers::MarkFor(const QuestGiver& giver, const Player& player) {
    // Hand-in is tested first, so it wins when a giver has both.
    if (CanPlayerCompleteAnyQuestHere(giver.offers, player)) return QuestGiverMark::HandIn;
    if (CanPlayerAcceptAnyQuestHere(giver.offers, player)) return QuestGiverMark::Take;
    return QuestGiverMark::None;
}

void QuestGivers::AddTo(MapDots& dots, const GroundView& view, Vector2 size, const Player& player, float side) const {
    for (const QuestGiver& giver : givers) {
        const QuestGiverMark mark = MarkFor(giver, player);
        if (mark == QuestGiverMark::None) continue;
        // A giver outside the view yields no point and gets no dot.
        if (const auto at = PointInView(view, size, giver.position))
            dots.Add(*at, side, mark == QuestGiverMark::HandIn ? kHandInColor : kTakeColor);
    }
}

}  // namespace dm
