/*
 * Drives a bot through a fixed chain of storage actions, one small decision per Play call. Each
 * step uses sent_ to issue its request once, then compares later replicated state with what it
 * remembered before, and moves on through Next when the effect shows or Waited reports that
 * patience ran out. Slots and gold totals remembered by one step are used by the following one, so
 * the order of the steps matters. Counters rise only when an effect is seen, not when a command
 * goes out.
 */
#include "app/bot_storage.h"

#include <algorithm>

#include "world/daily_reward_settings.h"
#include "world/storage_settings.h"

namespace dm::app {

namespace {
constexpr double kStepPatience = 5;
constexpr float kKeeperReach = 3;
constexpr int64_t kDepositGold = 10;

// Lowest index whose slot is occupied (filled true) or empty (filled false), -1 when there is
// none.
int32_t FirstSlot(const SyncList<ItemSlot>& slots, bool filled) {
    for (int32_t i = 0; i < slots.Count(); ++i)
        if ((slots[i].amount > 0) == filled) return i;
    return -1;
}
}  // namespace

// Clearing sent_ and restarting the clock belong together: the new step, which first runs on the
// next Play call, must send its own command and get its full patience.
void BotStorage::Next(Step step, double now) {
    step_ = step;
    sent_ = false;
    stepStarted_ = now;
}

bool BotStorage::Waited(double now) {
    if (stepStarted_ < 0) stepStarted_ = now;
    return now - stepStarted_ >= kStepPatience;
}

void BotStorage::Play(Player& me, ClientReplication& net, double now) {
    const StorageSettings& settings = StorageSettings::Current();
    if (stepStarted_ < 0) stepStarted_ = now;
    switch (step_) {
        case Step::Walk:
            // Navigation aims to stop within 3 of the keeper, while arrival is accepted up to 4,
            // so a stop slightly short still counts.
            if (!keeper_ || Distance(me.position(), *keeper_) <= kKeeperReach + 1) return Next(Step::Claim, now);
            if (!sent_) me.Navigate(*keeper_, kKeeperReach);
            sent_ = true;
            if (Waited(now) && !me.IsMoving()) sent_ = false;  // walk again from where it stopped
            return;
        case Step::Claim: {
            int32_t open = -1;
            for (int32_t i = 0; i < me.dailyRewards.Count(); ++i)
                if (me.dailyRewards[i].get == 0) open = i;
            if (open < 0) {
                if (sent_) ++report_.dailyClaims;  // the entry turned claimed
                // Today may be earned only after a while in the world: wait that long for it.
                const TovDaily& daily = TovDaily::Current();
                // With a timeInGame of 60 the step stays up to 65 seconds for an entry to open;
                // without the time rule it moves on at once.
                const double wait = daily.useTimeSpentInTheGame ? daily.timeInGame + kStepPatience : 0;
                if (sent_ || now - stepStarted_ >= wait) Next(Step::Buy, now);
                return;
            }
            if (!sent_) {
                SendCommand<&Player::CmdUpdateDailyReward>(&net, me, open, 1);
                // Without this restart, a claim sent after a long wait for the entry would be
                // given up in the same call.
                stepStarted_ = now;  // the wait for the answer begins now
                sent_ = true;
            }
            if (Waited(now)) Next(Step::Buy, now);
            return;
        }
        case Step::Buy: {
            // Storage that was there on arrival passes straight through and is not counted,
            // because sent_ is still false.
            if (me.storageSize.get() > 0) {
                if (sent_) ++report_.storageBought;
                return Next(Step::Deposit, now);
            }
            const int64_t price = settings.NextStepPrice(0);
            // Gold must exceed the price, not just equal it. Without storage the later steps have
            // nothing to work on, so this ends the whole chain.
            if (price < 0 || me.gold() <= price || Waited(now)) return Next(Step::Done, now);
            if (!sent_)
                SendCommand<&Player::CmdStorageBuy>(&net, me, settings.AmountPurchasedSlots, static_cast<int32_t>(price));
            sent_ = true;
            return;
        }
        case Step::Deposit: {
            if (!sent_) {
                // The smallest limit wins: a bot holding 4 gold deposits 4, and a full storage
                // gives 0 and skips to Store.
                const int64_t amount = std::min({kDepositGold, me.gold(), settings.maxGoldInStorage - me.goldInStorage.get()});
                if (amount <= 0 || !settings.allowStorageGold) return Next(Step::Store, now);
                goldBefore_ = me.gold();
                storedGoldBefore_ = me.goldInStorage.get();
                // The command carries both new totals, not the difference: with 100 held and 0
                // stored it sends 90 and 10.
                SendCommand<&Player::CmdStorageGoldTransfer>(&net, me, me.gold() - amount, me.goldInStorage.get() + amount);
                sent_ = true;
                return;
            }
            if (me.goldInStorage.get() > storedGoldBefore_) {
                ++report_.deposits;
                return Next(Step::Withdraw, now);
            }
            if (Waited(now)) Next(Step::Store, now);
            return;
        }
        case Step::Withdraw: {
            if (!sent_) {
                // Takes back exactly what the deposit added, so it must be computed before the
                // baseline is overwritten on the next line: stored gold going from 0 to 10 gives
                // 10, and the new baseline of 10 lets a drop reveal the withdrawal.
                const int64_t amount = me.goldInStorage.get() - storedGoldBefore_;
                storedGoldBefore_ = me.goldInStorage.get();
                SendCommand<&Player::CmdStorageGoldTransfer>(&net, me, me.gold() + amount, me.goldInStorage.get() - amount);
                sent_ = true;
                return;
            }
            if (me.goldInStorage.get() < storedGoldBefore_) {
                ++report_.withdrawals;
                return Next(Step::Store, now);
            }
            if (Waited(now)) Next(Step::Store, now);
            return;
        }
        case Step::Store: {
            if (!sent_) {
                inventorySlot_ = FirstSlot(me.inventory, true);
                // The target slot must be empty, so that any amount appearing in it proves the
                // item arrived.
                storageSlot_ = FirstSlot(me.storage, false);
                if (inventorySlot_ < 0 || storageSlot_ < 0) return Next(Step::Done, now);
                SendCommand<&Player::CmdSwapInventoryStorage>(&net, me, inventorySlot_, storageSlot_);
                sent_ = true;
                return;
            }
            if (me.storage.ValidIndex(storageSlot_) && me.storage[storageSlot_].amount > 0) {
                ++report_.itemsStored;
                return Next(Step::TakeBack, now);
            }
            // No item was seen in storage, so TakeBack is skipped.
            if (Waited(now)) Next(Step::Done, now);
            return;
        }
        case Step::TakeBack: {
            if (!sent_) {
                // Reverses the swap with the slots Store remembered; the bag slot was left empty
                // by it, so an amount there shows the return.
                SendCommand<&Player::CmdSwapStorageInventory>(&net, me, storageSlot_, inventorySlot_);
                sent_ = true;
                return;
            }
            if (me.inventory.ValidIndex(inventorySlot_) && me.inventory[inventorySlot_].amount > 0) {
                ++report_.itemsTakenBack;
                return Next(Step::Done, now);
            }
            if (Waited(now)) Next(Step::Done, now);
            return;
        }
        case Step::Done:
            return;
    }
}

}  // namespace dm::app
