/*
 * Chooses the bag slots for one upgrade request and keeps at most one request open. Play asks
 * Selection for the entries, sends them as a player command, and on later calls watches the
 * player's answer counter until it moves or the wait runs out.
 */
#include "app/bot_upgrade.h"

#include "world/item_lookup.h"
#include "world/upgrade_rules.h"

namespace dm::app {

std::optional<std::vector<int32_t>> BotUpgrade::Selection(const Player& me) {
    const UpgradeSettings& settings = UpgradeSettings::Current();
    // Each entry is a bag index, with -1 for nothing: entry 0 is the item, entry 1 the rune, and
    // the gems follow from entry 2.
    std::vector<int32_t> entries(kUpgradeSlots, -1);
    // Gems: the first of each type, so the chance is as good as the bag allows.
    for (int32_t i = 0; i < me.inventory.Count(); ++i)
        for (int32_t b = 2; b < kUpgradeSlots; ++b)
            if (entries[size_t(b)] == -1 && !IsEmptySlot(me.inventory[i]) && FindItemDefinition(me.inventory[i].item) &&
                UpgradeSlotAccepts(b, me.inventory[i]))
                entries[size_t(b)] = i;
    // Pairs are tried in bag order and the first one that checks out as an enchantment wins, so
    // the same bag gives the same choice.
    for (int32_t item = 0; item < me.inventory.Count(); ++item) {
        const ItemSlot& slot = me.inventory[item];
        if (IsEmptySlot(slot) || !FindItemDefinition(slot.item) || !UpgradeSlotAccepts(0, slot)) continue;
        for (int32_t rune = 0; rune < me.inventory.Count(); ++rune) {
            const ItemSlot& r = me.inventory[rune];
            if (IsEmptySlot(r) || !FindItemDefinition(r.item) || !UpgradeSlotAccepts(1, r)) continue;
            // Extraction would undo what the bot paid for: it only inserts.
            const UpgradeCheck check = IngredientsCheck(settings, &slot, &r);
            if (check.outcome != UpgradeCheck::Outcome::Enchantment) continue;
            entries[0] = item;
            entries[1] = rune;
            return entries;
        }
    }
    return std::nullopt;
}

bool BotUpgrade::Play(Player& me, ClientReplication& net, double now) {
    if (waiting_) {
        if (me.upgradeResults != answersBefore_) {
            waiting_ = false;
            ++(me.upgradeResult.success ? report_.successes : report_.failures);
            return false;
        }
        if (now - sentAt_ < kPatience) return true;
        // A request that times out counts as neither success nor failure, so attempts can exceed
        // their sum.
        waiting_ = false;  // no answer: try again later
        return false;
    }
    const auto selection = Selection(me);
    if (!selection) return false;
    // Read before the command goes out, so that an answer counted while it is being sent still
    // shows as a change.
    answersBefore_ = me.upgradeResults;
    net.Command<&Player::CmdUpgradeItem>(me, *selection);
    waiting_ = true;
    sentAt_ = now;
    ++report_.attempts;
    return true;
}

}  // namespace dm::app
