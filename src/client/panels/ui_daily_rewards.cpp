/*
 * Draws the days of the month as buttons, shows what the chosen day holds and sends the claim for
 * it. Cells count from 0 and days from 1, so cell 0 is day 1, and the conversion happens wherever
 * a reward or an entry is looked up. SelectDay stores the cell and fills the lower half through
 * ShowReward; the claim button then acts on that stored cell. Refresh only updates the cells and
 * the handlers, so the reward and status texts stay as they are until a day is selected again.
 */
#include "client/panels/ui_daily_rewards.h"

#include <chrono>
#include <ctime>

#include "client/panels/item_slot_view.h"
#include "client/panels/panel_text.h"
#include "world/daily_reward_settings.h"
#include "world/day_of_month.h"
#include "world/player/player.h"

namespace dm {

namespace {

const Color kColorSelect = Color::Hex(0xF1C40FFF);
const Color kColorAvailable = Color::Hex(0x2ECC71FF);
const Color kColorNonSelect = Color::Hex(0x7F8C8DFF);

std::pair<int32_t, int32_t> LocalYearAndMonth() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared one. Its years count from 1900 and
    // its months from 0, so 124 and 1 become 2024 and 2.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1};
}

// The account's entry for `day`, or nullptr.
const DailyRewardsStruct* EntryOf(const Player& player, int32_t day) {
    // A negative index means the account has no entry for that day. The pointer refers into the
    // player's own list, so use it at once and do not keep it.
    const int32_t index = player.FindDayInList(day);
    return index < 0 ? nullptr : &player.dailyRewards[index];
}

}  // namespace

UIDailyRewards::UIDailyRewards(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("Calendar", "Daily rewards"), Shown::WhenOpened),
      currentMonth(LocalYearAndMonth),
      panel(Root<ui::Panel>()),
      days(panel.Add<ui::Widget>("Days")),
      title(panel.Add<ui::Text>("Title")),
      rewardSlots(panel.Add<ui::SlotList>("RewardSlots", "", Vector2{40, 40}, 6, 4)),
      goldText(panel.Add<ui::Text>("Gold")),
      coinsText(panel.Add<ui::Text>("Coins")),
      statusText(panel.Add<ui::Text>("Status")),
      claimButton(panel.Add<ui::Button>("Claim", "Claim")) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {320, 400};
    days.SetAnchor(ui::Anchor::TopLeft);
    days.position = {8, 8};
    days.size = {304, 180};
    days.layout = ui::Layout::Grid;
    days.columns = 7;
    days.spacing = 4;
    // All cells are made once and Refresh hides those the month lacks. Seven columns of 38 px with
    // six gaps of 4 take 290 of the 304 px.
    for (int32_t i = 0; i < kDayCells; ++i) {
        auto& cell = days.Add<ui::Button>(std::to_string(i), std::to_string(i + 1));
        cell.size = {38, 30};
    }
    const auto place = [](ui::Widget& w, float y, float height = 20) {
        w.SetAnchor(ui::Anchor::TopLeft);
        w.position = {8, y};
        w.size = {304, height};
    };
    place(title, 196);
    place(rewardSlots, 220, 44);
    place(goldText, 270);
    place(coinsText, 292);
    place(statusText, 316);
    place(claimButton, 344, 30);
    rewardSlots.prototype.draggable = false;
    rewardSlots.prototype.droppable = false;
    goldText.color = Color::Hex(0xF1C40FFF);
    // Nothing can be claimed until ShowReward has found a claimable entry.
    claimButton.interactable = false;
    panel.visible = false;
}

bool UIDailyRewards::CheckInventoryFreeSpace(const Player& player, int32_t day) {
    // `day` is a cell number here, so 4 looks up the reward of day 5. A day without a reward gives
    // false.
    const Rewards* rewards = TovDaily::Current().RewardOfDay(day + 1);
    return rewards && player.DailyRewardItemsFit(*rewards);
}

void UIDailyRewards::ShowReward(const Player& player, int32_t cell) {
    title.text = "Reward for " + std::to_string(cell + 1) + " day(s) in the game";
    const Rewards* rewards = TovDaily::Current().RewardOfDay(cell + 1);
    // Emptied first, so a day with fewer items or no reward shows nothing of the day selected
    // before.
    rewardSlots.SetCount(0);
    goldText.text.clear();
    coinsText.text.clear();
    if (rewards) {
        size_t shown = 0;
        for (const ScriptableItemAndAmount& entry : rewards->reward) {
            const ScriptableItem* data = entry.item.Get();
            // Items this client cannot resolve are skipped without a gap, because `shown` counts
            // apart from the list: if the second of three is missing, the others fill slots 0 and
            // 1.
            if (!data) continue;
            rewardSlots.SetCount(++shown);
            ShowItemSlot(rewardSlots.At(shown - 1), ItemSlot(Item(*data), entry.amount));
        }
        goldText.text = "Gold: " + GroupedDigits(rewards->gold);
        coinsText.text = "Coins: " + GroupedDigits(rewards->coins);
    }
    const DailyRewardsStruct* entry = EntryOf(player, cell + 1);
    if (!entry) {
        statusText.text = "The time of receipt has not yet come";
        claimButton.interactable = false;
    } else if (entry->get == 1) {
        statusText.text = "The reward has already been received";
        claimButton.interactable = false;
    } else if (entry->get == 0) {
        statusText.text = "You can get a reward";
        claimButton.interactable = true;
    }
}

void UIDailyRewards::SelectDay(const Player& player, int32_t cell) {
    // A cell out of range leaves the selection and the texts as they were.
    if (cell < 0 || cell >= kDayCells) return;
    selectedDay = cell;
    ShowReward(player, cell);
}

void UIDailyRewards::AutoOpenRewardPanel(const Player& player, int32_t day) {
    // `day` counts from 1 here, unlike in CheckInventoryFreeSpace.
    SelectDay(player, day - 1);
    panel.visible = true;
}

void UIDailyRewards::AddReward(const HudFrame& frame) {
    Player& p = *frame.player();
    // Checked before sending, so the player gets the message at once and no command goes out.
    if (!CheckInventoryFreeSpace(p, selectedDay)) {
        p.Info("Inventory is full.");
        return;
    }
    // The command takes the entry's position in the player's list, not the day; 1 is the value
    // that ShowReward and Refresh read as received.
    SendCommand<&Player::CmdUpdateDailyReward>(frame, p.FindDayInList(selectedDay + 1), 1);
}

bool UIDailyRewards::OpenRequested(const HudFrame& frame) {
    Player& p = *frame.player();
    if (p.dailyRewardEarnedDay == 0) return false;
    const int32_t day = p.dailyRewardEarnedDay;
    // The request is used up before the panel opens, so later calls return false until a new day
    // is set.
    p.dailyRewardEarnedDay = 0;
    AutoOpenRewardPanel(p, day);
    return true;
}

void UIDailyRewards::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    // Asked on each refresh, so the cells follow a change of month while the window is open.
    const auto [year, month] = currentMonth();
    const int32_t daysInMonth = DaysInMonth(year, month);
    for (int32_t i = 0; i < kDayCells; ++i) {
        ui::Button& cell = DayCell(i);
        // In a month of 30 days, cell 30, which is day 31, is hidden.
        cell.visible = i < daysInMonth;
        const DailyRewardsStruct* entry = EntryOf(p, i + 1);
        // The selection colour hides whether the day is available. Claimed days and days without
        // an entry share one colour, and only the star tells them apart.
        if (i == selectedDay)
            cell.color = kColorSelect;
        else
            cell.color = entry && entry->get == 0 ? kColorAvailable : kColorNonSelect;
        // The claimed mark.
        cell.text = std::to_string(i + 1) + (entry && entry->get == 1 ? " *" : "");
        cell.onClick = [this, frame, i] { SelectDay(*frame.player(), i); };
    }
    claimButton.onClick = [this, frame] {
        // Disabled before the claim goes out, so a double click sends it once. Selecting a day
        // lets ShowReward decide about the button again.
        claimButton.interactable = false;
        AddReward(frame);
    };
}

}  // namespace dm
