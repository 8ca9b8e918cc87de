/*
 * Turns item, buff and skill records into one common view. Each function looks up the definition
 * first and falls back to PlaceholderView when there is none, so the lines after the check can use
 * the definition freely.
 */
#include "client/panels/record_view.h"

#include <set>
#include <utility>

#include "client/panels/item_slot_view.h"
#include "engine/core/log.h"
#include "engine/ui/visuals.h"
#include "world/item_lookup.h"

namespace dm {

RecordView PlaceholderView(const char* familyName, int32_t hash) {
    // Panels redraw every frame: one line per definition is what an operator needs, not one a frame.
    static std::set<std::pair<std::string, int32_t>> warned;
    // emplace reports true just for a new pair, so the set lasting for the whole process silences
    // repeats. The family is part of the key: the same hash in two families warns twice.
    if (warned.emplace(familyName, hash).second)
        log::Warning(
            "There is no {} with hash={} in this client's content (the server's is newer); shown as a "
            "placeholder until the client is updated",
            familyName, hash);
    // A hash of 42 gives the name "42" and a tooltip starting with a bold 42.
    const std::string name = std::to_string(hash);
    return {ui::kPlaceholderIcon, name, "<b>" + name + "</b>\nNot in this client's content: update the game to see it.",
            false};
}

RecordView ViewOfItemSlot(const ItemSlot& slot) {
    const ScriptableItem* data = FindItemDefinition(slot.item);
    if (!data) return PlaceholderView(ScriptableItem::kFamilyName, slot.item.hash);
    return {IconOf(data->image, data->Name()), data->DisplayName(), slot.ToolTip(), true};
}

RecordView ViewOfBuff(const Buff& buff) {
    const BuffSkill* data = buff.FindData();
    // Buffs report under the skill family, so a buff and a skill lacking the same definition share
    // one warning.
    if (!data) return PlaceholderView(ScriptableSkill::kFamilyName, buff.hash);
    return {IconOf(data->image, data->Name()), data->DisplayName(), buff.ToolTip(), true};
}

RecordView ViewOfSkill(const Skill& skill, bool showRequirements) {
    const ScriptableSkill* data = skill.FindData();
    if (!data) return PlaceholderView(ScriptableSkill::kFamilyName, skill.hash);
    return {IconOf(data->image, data->Name()), data->DisplayName(), skill.ToolTip(showRequirements), true};
}

}  // namespace dm
