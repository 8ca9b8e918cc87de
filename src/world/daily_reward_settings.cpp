/*
 * Reads the daily reward list, refuses values that make no sense, and finds the reward of a day.
 * Callers reach the settings through Current, which looks in the current content on each call, and
 * then ask RewardOfDay.
 */
#include "world/daily_reward_settings.h"

#include "content/field_reader.h"

namespace dm {

namespace {

void ReadRewardItem(FieldReader& r, ScriptableItemAndAmount& entry) {
    r.Read("item", entry.item);
    r.Read("amount", entry.amount);
    if (entry.amount < 1) r.Fail("amount", "must be at least 1");
}

void ReadRewards(FieldReader& r, Rewards& rewards) {
    r.Read("name", rewards.name);
    r.ReadList<ScriptableItemAndAmount>("reward", rewards.reward, ReadRewardItem);
    r.Read("gold", rewards.gold);
    r.Read("coins", rewards.coins);
    if (rewards.gold < 0) r.Fail("gold", "must not be below 0");
    if (rewards.coins < 0) r.Fail("coins", "must not be below 0");
}

}  // namespace

const Registry<TovDaily>* TovDaily::dict() { return CurrentContent().Get<TovDaily>(); }

const TovDaily& TovDaily::Current() {
    // Built once and kept for the whole run, so the reference returned without any definition
    // stays valid.
    static const TovDaily defaults;
    const auto* registry = dict();
    return registry && registry->Size() > 0 ? *registry->All().front() : defaults;
}

void TovDaily::Read(FieldReader& r) {
    r.ReadList<Rewards>("ListRewards", ListRewards, ReadRewards);
    r.Read("useTimeSpentInTheGame", useTimeSpentInTheGame);
    r.Read("timeInGame", timeInGame);
    r.Read("autoOpenRewardsPanel", autoOpenRewardsPanel);
    // The negated form refuses NaN as well.
    if (!(timeInGame >= 0)) r.Fail("timeInGame", "must not be below 0");
    if (ListRewards.size() > 31) r.Fail("ListRewards", "has more than 31 entries, one per day of a month");
}

const Rewards* TovDaily::RewardOfDay(int32_t day) const {
    // With 7 entries, day 7 gives entry 6 and day 8 gives nullptr; the range test comes before the
    // cast and the subtraction, so day 0 cannot wrap into an index.
    if (day < 1 || static_cast<size_t>(day) > ListRewards.size()) return nullptr;
    return &ListRewards[static_cast<size_t>(day - 1)];
}

}  // namespace dm
