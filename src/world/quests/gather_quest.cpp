/*
 * Judges the quest by what the inventory holds at the moment of asking, so nothing is counted
 * along the way and dropping items can undo fulfilment. Gathered supplies the count to both
 * IsFulfilled and ToolTip.
 */
#include "world/quests/gather_quest.h"

#include <algorithm>

#include "content/field_reader.h"
#include "content/text_format.h"
#include "content/value_limits.h"
#include "world/player/player.h"

namespace dm {

void GatherQuest::Read(FieldReader& r) {
    ScriptableQuest::Read(r);
    r.Read("gatherItem", gatherItem);
    r.Read("gatherAmount", gatherAmount);
    RequireAtLeast(r, "gatherAmount", gatherAmount, 1);
}

// An item that does not resolve counts as 0.
int64_t GatherQuest::Gathered(const Player& player) const {
    const ScriptableItem* item = gatherItem.Get();
    return item ? player.InventoryCount(Item(*item)) : 0;
}

bool GatherQuest::IsFulfilled(const Player& player, const Quest&) const {
    return gatherItem.Get() && Gathered(player) >= gatherAmount;
}

void GatherQuest::OnCompleted(Player& player, const Quest&) const {
    // Takes gatherAmount rather than everything held: with 12 in the bag and 10 asked for, 2 stay.
    if (const ScriptableItem* item = gatherItem.Get()) player.InventoryRemove(Item(*item), gatherAmount);
}

std::string GatherQuest::ToolTip(const Player& player, const Quest& quest) const {
    std::string tip = ScriptableQuest::ToolTip(player, quest);
    ReplaceAll(tip, "{GATHERAMOUNT}", std::to_string(gatherAmount));
    if (gatherItem.IsSet()) {
        ReplaceAll(tip, "{GATHERITEM}", gatherItem.Name());
        // Capped for display, so holding 12 of 10 reads 10.
        ReplaceAll(tip, "{GATHERED}", std::to_string(std::min<int64_t>(Gathered(player), gatherAmount)));
    }
    return tip;
}

}  // namespace dm
