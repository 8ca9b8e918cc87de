#pragma once
// UIDailyRewards: the calendar of daily rewards. One cell per day of the month (the cells past the
// current month's last day hidden), coloured selected, claimable or other, with a mark on claimed days;
// a click on a cell shows that day's reward and whether it can be claimed, and the claim button sends
// the claim when the items fit. The shortcut bar's daily button toggles it (Update_DailyRewards), and it
// opens by itself on the day the server says was just earned (RpcDailyRewardComplete).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

struct Rewards;

class UIDailyRewards : public HudPanel {
public:
    static constexpr int32_t kDayCells = 31;

    explicit UIDailyRewards(ui::Widget& parent);

    // Cell i (day i + 1) was clicked: select it and show its reward and state.
    void SelectDay(const Player& player, int32_t cell);
    // Opens on `day` (1 ... 31), as the earned-day call asks.
    void AutoOpenRewardPanel(const Player& player, int32_t day);
    // The claim: "Inventory is full." when the items do not fit, else CmdUpdateDailyReward.
    void AddReward(const HudFrame& frame);
    // Whether the reward items of cell `day` fit the inventory, all of them together.
    static bool CheckInventoryFreeSpace(const Player& player, int32_t day);

    // The client's current year and month; the local clock unless a test sets it.
    std::function<std::pair<int32_t, int32_t>()> currentMonth;

    ui::Panel& panel;
    ui::Widget& days;
    ui::Text& title;
    ui::SlotList& rewardSlots;
    ui::Text& goldText;
    ui::Text& coinsText;
    ui::Text& statusText;
    ui::Button& claimButton;

    int32_t selectedDay = -1;  // the selected day number minus 1; -1: none

    ui::Button& DayCell(int32_t cell) const { return static_cast<ui::Button&>(days.Child(size_t(cell))); }

private:
    void Refresh(const HudFrame& frame) override;
    bool OpenRequested(const HudFrame& frame) override;
    void ShowReward(const Player& player, int32_t cell);
};

}  // namespace dm
