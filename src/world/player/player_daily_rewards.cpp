// Daily rewards: a character entering the world earns the account the reward of the day of the month
// (once per day number, for good), and the player claims it from the calendar. The server decides from
// its own local date and grants the rewards.
#include "engine/core/rounding.h"
#include "world/day_of_month.h"
#include "world/daily_reward_settings.h"
#include "world/game_world.h"
#include "world/item_lookup.h"
#include "world/player/player.h"

namespace dm {

int32_t Player::FindDayInList(int32_t day) const {
    for (int32_t i = 0; i < dailyRewards.Count(); ++i)
        if (dailyRewards[i].day == day) return i;
    return -1;
}

void Player::OnServerStarted_DailyReward() {
    if (!IsServer() || FindDayInList(LocalDayOfMonth()) != -1) return;
    const TovDaily& settings = TovDaily::Current();
    if (!settings.useTimeSpentInTheGame) return DailyRewardComplete();
    // The timer ends with this object: leaving the world earlier earns nothing.
    world().timers().After(Now(), settings.timeInGame, [this] { DailyRewardComplete(); }, timerOwner());
}

void Player::DailyRewardComplete() {
    // Past midnight the day may be another one, which may be in the list already.
    const int32_t day = LocalDayOfMonth();
    if (FindDayInList(day) != -1) return;
    dailyRewards.Add({day, 0});
    if (TovDaily::Current().autoOpenRewardsPanel) RpcDailyRewardComplete(day);
}

void Player::RpcDailyRewardComplete(int32_t day) {
    // Every observer hears it; only the owner's calendar reads this player's field (client panels).
    world().Broadcast<&Player::RpcDailyRewardComplete>(*this, [this, day] { dailyRewardEarnedDay = day; }, day);
}

bool Player::DailyRewardItemsFit(const Rewards& rewards) const {
    // All of the items together: each on its own could fit where two of them do not.
    std::vector<ItemSlot> slots(inventory.begin(), inventory.end());
    for (const ScriptableItemAndAmount& entry : rewards.reward) {
        const ScriptableItem* data = entry.item.Get();
        if (!data) continue;
        int32_t left = entry.amount;
        const Item item(*data);
        for (ItemSlot& slot : slots) {
            if (left == 0) break;
            if (!IsEmptySlot(slot) && slot.item == item) left -= slot.IncreaseAmount(left);
        }
        for (ItemSlot& slot : slots) {
            if (left == 0) break;
            if (IsEmptySlot(slot)) {
                slot = ItemSlot(item, 0);
                left -= slot.IncreaseAmount(left);
            }
        }
        if (left > 0) return false;
    }
    return true;
}

void Player::CmdUpdateDailyReward(int32_t value, int32_t state) {
    if (!IsServer() || state != 1 || !dailyRewards.ValidIndex(value)) return;
    // The items would join the stacks of an offer the trading partner has seen.
    if (this->state() == kTrading) return;
    DailyRewardsStruct entry = dailyRewards[value];
    if (entry.get != 0) return;
    const Rewards* rewards = TovDaily::Current().RewardOfDay(entry.day);
    if (!rewards || !DailyRewardItemsFit(*rewards)) return;
    SetGold(SaturatingAdd(gold(), rewards->gold));
    coins = SaturatingAdd(coins.get(), static_cast<int64_t>(rewards->coins));
    for (const ScriptableItemAndAmount& item : rewards->reward)
        if (const ScriptableItem* data = item.item.Get())
            InventoryAdd(Item(*data), item.amount, 0, 0, std::vector<int32_t>(kMaxUpgrade, 0));
    entry.get = 1;
    dailyRewards.Set(value, entry);
}

}  // namespace dm
