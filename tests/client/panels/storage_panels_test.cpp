// The storage window and the daily-rewards calendar with the shipped settings (storage steps of 6 slots
// from 100 gold, a ceiling of 1,000,000): pages, buy messages, drag and drop between bag and storage,
// the gold field's clamp, and the calendar's cells, texts and claim.
#include <gtest/gtest.h>

#include "client/panels/game_panels.h"
#include "panel_fixture.h"
#include "world/daily_reward_settings.h"
#include "world/npc/npc.h"
#include "world/storage_settings.h"

namespace dm {
namespace {

// Drives the storage window and the calendar through a Hud and GamePanels that sit on the shared
// panel fixture. The tests write the player's fields directly, open a window, inject clicks, drags
// or keys, and then check both the widgets and the player's fields. A widget shows a change only
// after the next Frame, so checks on widgets follow one, while h.Step moves the world's own time
// and states. The calendar tests reuse this fixture and add a fixed month.
class StoragePanelsTest : public test::PanelTest {
protected:
    StoragePanelsTest() : hud(ui), panels(hud) {}
    void Frame() {
        // The qualified call reaches the base's Frame, which this method hides, and hands its
        // result to the hud. Layout comes last so that rectangles read afterwards match what the
        // panels have just shown, hidden or resized.
        hud.Update(PanelTest::Frame());
        ui.Update(0.02);
        ui.Layout();
    }
    void OpenStorage() {
        panels.storage.Open();
        Frame();
        Frame();
    }
    void Drag(const ui::Widget& from, const ui::Widget& to) {
        // The pointer goes to the rectangles' centres as they are now, so both widgets must have
        // been shown and laid out by an earlier frame.
        ui.DragPointer(from.ScreenRect().Center(), to.ScreenRect().Center());
        Frame();
    }
    void GiveStorage(int32_t slots) {
        // Size and slot list are separate fields and have to agree, so the list is filled with one
        // empty slot for each unit of size. The slots are appended: a second call in one test
        // would leave more slots than storageSize says.
        player->storageSize = slots;
        for (int32_t i = 0; i < slots; ++i) player->storage.Add(ItemSlot{});
    }
    StorageHelper& storage() { return panels.storage; }

    // Declared before panels, which is constructed from it; members are built in this order and
    // destroyed in reverse.
    Hud hud;
    GamePanels panels;
};

// Walks one purchase from refusal to success: 100 gold against a price of 100 is refused, then
// 1,234,567 gold pays for 6 slots.
TEST_F(StoragePanelsTest, ANewAccountBuysItsFirstStepWithMoreGoldThanThePrice) {
    player->SetGold(100);
    OpenStorage();
    ASSERT_TRUE(storage().IsOpen());
    EXPECT_TRUE(storage().startPage.visible);
    EXPECT_TRUE(storage().buyButton.interactable);
    EXPECT_FALSE(storage().openButton.interactable);

    ASSERT_TRUE(ui.Click("StartPage/Buy"));
    Frame();
    EXPECT_FALSE(storage().startPage.visible);
    ASSERT_TRUE(storage().buyPage.visible);
    EXPECT_EQ(storage().priceText.text, "Price: 100");
    EXPECT_EQ(storage().buyGoldText.text, "Gold: 100");

    // Gold equal to the price is not enough.
    ASSERT_TRUE(ui.Click("BuyPage/OK"));
    Frame();
    EXPECT_EQ(storage().buyMessage.text, "Not enough Gold");
    EXPECT_FALSE(storage().okButton.interactable);
    EXPECT_EQ(player->storageSize.get(), 0);
    // The message stays its time, then the page closes and OK is enabled again.
    for (int i = 0; i < 120 && storage().buyPage.visible; ++i) {
        // Stepping the world lets the message's time run out. The loop ends as soon as the page
        // closes, and the bound of 120 steps turns a page that never closes into a failed check
        // below instead of a hang.
        h.Step();
        Frame();
    }
    EXPECT_FALSE(storage().buyPage.visible);
    EXPECT_TRUE(storage().okButton.interactable);
    EXPECT_TRUE(storage().buyMessage.text.empty());

    player->SetGold(1234567);
    // The second attempt starts from the storage page's button, because the start page was left
    // behind by the first click on Buy.
    ASSERT_TRUE(ui.Click("StoragePage/Expand"));
    Frame();
    ASSERT_TRUE(storage().buyPage.visible);
    EXPECT_EQ(storage().buyGoldText.text, "Gold: 1,234,567");
    ASSERT_TRUE(ui.Click("BuyPage/OK"));
    Frame();
    EXPECT_EQ(storage().buyMessage.text, "Success!");
    EXPECT_EQ(player->storageSize.get(), 6);
    // 1,234,567 less the price of 100: the refused attempt cost nothing.
    EXPECT_EQ(player->gold(), 1234467);
    EXPECT_TRUE(panels.inventory.panel.visible);
    // One step of 6 out of a maximum of 30, and the slot list has grown to the same 6.
    EXPECT_EQ(storage().slotsText.text, "Slots: 6/30");
    EXPECT_EQ(storage().slots.Count(), 6u);
}

TEST_F(StoragePanelsTest, AnAccountWithStorageOpensItAndTheExpandButtonStopsAtTheMaximum) {
    // Starts at the maximum of 30, so there is no further step to sell and both the buy and expand
    // buttons must be disabled.
    GiveStorage(StorageSettings::Current().MaxStorageSize());
    OpenStorage();
    EXPECT_FALSE(storage().buyButton.interactable);
    ASSERT_TRUE(storage().openButton.interactable);
    // Kept from before the click, since opening the storage page changes the panel's height.
    const ui::Rect start = storage().panel.ScreenRect();
    ASSERT_TRUE(ui.Click("StartPage/Open"));
    Frame();
    EXPECT_TRUE(storage().storagePage.visible);
    // The start page is the short window; the storage page grows it downwards from the same top.
    EXPECT_GT(storage().panel.ScreenRect().h, start.h);
    EXPECT_EQ(storage().panel.ScreenRect().y, start.y);
    EXPECT_TRUE(panels.inventory.panel.visible);
    EXPECT_EQ(storage().slotsText.text, "Slots: 30/30");
    EXPECT_FALSE(storage().expandButton.interactable);
    EXPECT_EQ(storage().storageGoldText.text, "Storage gold: 0");
}

TEST_F(StoragePanelsTest, SlotsDragBetweenBagAndStorageAndWithinTheStorage) {
    GiveStorage(6);
    player->inventory.Set(0, Slot("SmallHealthPotion", 5));
    player->inventory.Set(1, Slot("IronSword", 1, 3));
    OpenStorage();
    ASSERT_TRUE(ui.Click("StartPage/Open"));
    Frame();
    // References to the live lists, so the drags below act on the widgets as the frames update
    // them.
    ui::SlotList& bag = panels.inventory.slots;
    ui::SlotList& stored = storage().slots;

    // Without a split key the whole stack of 5 moves and the bag slot is left with amount 0.
    Drag(bag.At(0), stored.At(2));
    EXPECT_EQ(player->storage[2].amount, 5);
    EXPECT_EQ(player->inventory[0].amount, 0);
    EXPECT_EQ(stored.At(2).amountText, "5");
    EXPECT_EQ(stored.At(2).Kind(), "StorageSlot");

    keys.SetKey(ui::KeyCode::LeftShift, true);  // a split key held: half goes to the empty slot
    // Half of 5 rounds down: 2 go to the empty slot and 3 stay behind.
    Drag(stored.At(2), stored.At(4));
    // Released before the next drag, which would otherwise be made with the split key held too.
    keys.SetKey(ui::KeyCode::LeftShift, false);
    EXPECT_EQ(player->storage[2].amount, 3);
    EXPECT_EQ(player->storage[4].amount, 2);
    Drag(stored.At(4), stored.At(2));  // the same item: merged
    EXPECT_EQ(player->storage[2].amount, 5);
    EXPECT_EQ(player->storage[4].amount, 0);
    // Slot 5 is empty, so the swap amounts to a move of all 5.
    Drag(stored.At(2), stored.At(5));  // swapped
    EXPECT_EQ(player->storage[5].amount, 5);

    Drag(bag.At(1), stored.At(0));
    EXPECT_EQ(stored.At(0).labelText, "+3");  // the shipped settings show upgrades
    // Bag slot 1 became empty when the sword was dragged into storage just above; the order of
    // these two drags matters.
    Drag(stored.At(5), bag.At(1));  // onto an empty bag slot
    EXPECT_EQ(player->inventory[1].amount, 5);
    EXPECT_EQ(player->storage[5].amount, 0);
}

TEST_F(StoragePanelsTest, TheGoldFieldIsClampedAndConfirmsTheTransfer) {
    GiveStorage(6);
    player->SetGold(500);
    // Leaves room for 1,000,000 - 999,900 = 100 more, less than the 500 the player carries, so the
    // ceiling decides the clamp.
    player->goldInStorage = 999900;
    OpenStorage();
    ASSERT_TRUE(ui.Click("StartPage/Open"));
    Frame();
    EXPECT_EQ(storage().storageGoldText.text, "Storage gold: 999,900");
    EXPECT_FALSE(storage().amountField.visible);
    ASSERT_TRUE(ui.Click("StoragePage/Deposit"));
    Frame();
    ASSERT_TRUE(storage().amountField.visible);
    EXPECT_FALSE(storage().depositButton.visible);
    // All of the gold is clamped to the room left under the ceiling.
    storage().amountField.text = "500";
    // Text assigned from code stays as written until the panel's next update, which rewrites it to
    // the allowed amount.
    Frame();
    EXPECT_EQ(storage().amountField.text, "100");
    ASSERT_TRUE(ui.Click("StoragePage/Confirm"));
    Frame();
    // 500 - 100 = 400 carried, and the storage is now exactly at its ceiling.
    EXPECT_EQ(player->gold(), 400);
    EXPECT_EQ(player->goldInStorage.get(), 1000000);
    EXPECT_FALSE(storage().amountField.visible);
    EXPECT_TRUE(storage().depositButton.visible);

    // Typed text, the direction of the transfer and the amount it must turn into. Negative and
    // non-numeric text become 0, and a number too long for 64 bits ends at the limit instead of
    // wrapping round.
    struct Case {
        const char* typed;
        StorageHelper::State mode;
        int64_t clamped;
    };
    for (const Case& c : {Case{"-5", StorageHelper::State::goldToStorage, 0},
                          Case{"abc", StorageHelper::State::goldToStorage, 0},
                          Case{"99999999999999999999999", StorageHelper::State::goldFromStorage, 1000000},
                          Case{"250", StorageHelper::State::goldFromStorage, 250}}) {
        SCOPED_TRACE(c.typed);
        // Reads the player as the deposit left it, with 1,000,000 stored. That is the limit the
        // overlong number reaches, so these cases depend on running after the deposit.
        EXPECT_EQ(StorageHelper::ClampedAmount(c.typed, c.mode, *player, StorageSettings::Current()), c.clamped);
    }

    ASSERT_TRUE(ui.Click("StoragePage/Withdraw"));
    Frame();
    storage().amountField.text = "250";
    // The key has to be down while the frame runs, and is released afterwards so that it does not
    // count as held later.
    Press(ui::KeyCode::Return);  // the confirm key
    Frame();
    Release();
    // 400 + 250 = 650 carried, 1,000,000 - 250 = 999,750 stored.
    EXPECT_EQ(player->gold(), 650);
    EXPECT_EQ(player->goldInStorage.get(), 999750);
}

// The storage keeper's dialogue offers the storage to a player of its level, and its button opens the
// window on the start page.
TEST_F(StoragePanelsTest, TheStorageKeepersButtonOpensTheStorageFromItsLevelOn) {
    auto* keeper = dynamic_cast<Npc*>(Make("StorageKeeper", {2, 0, 0}));
    ASSERT_NE(keeper, nullptr);
    auto* merchant = dynamic_cast<Npc*>(Make("TownMerchant", {-2, 0, 0}));
    ASSERT_NE(merchant, nullptr);
    h.Step();
    // Set here so the test knows the threshold: level 2 is refused and level 3 is enough.
    keeper->characterLevelRequired = 3;
    // The target is set before the dialogue is shown, because the dialogue takes its NPC from the
    // player's target.
    const auto talk = [&](Npc& npc) {
        player->SetTarget(&npc);
        panels.npcDialogue.Show();
        Frame();
    };
    talk(*merchant);
    EXPECT_FALSE(panels.npcDialogue.storageButton.visible);
    player->level.Assign(2);
    talk(*keeper);
    EXPECT_FALSE(panels.npcDialogue.storageButton.visible);
    // Only the level changes while the dialogue stays open, so the button must appear on a plain
    // redraw.
    player->level.Assign(3);
    Frame();
    ASSERT_TRUE(panels.npcDialogue.storageButton.visible);
    ASSERT_TRUE(ui.Click("NpcDialogue/Storage"));
    Frame();
    Frame();
    EXPECT_FALSE(panels.npcDialogue.panel.visible);
    ASSERT_TRUE(storage().IsOpen());
    EXPECT_TRUE(storage().startPage.visible);
}

// ---- the calendar ----

class DailyPanelTest : public StoragePanelsTest {
protected:
    UIDailyRewards& calendar() { return panels.dailyRewards; }
    void OpenCalendar(int32_t year = 2027, int32_t month = 1) {
        // Replaces the calendar's source of the month, so results do not depend on the real date.
        // The values are captured by copy because the function is called after OpenCalendar's
        // parameters are gone.
        calendar().currentMonth = [year, month] { return std::pair{year, month}; };
        calendar().panel.Show();
        Frame();
    }
};

// Cells count from 0 and days from 1: April has 30 days, so cell 29 is its last day and cell 30 is
// hidden. Going from February back to January also checks that hidden cells return.
TEST_F(DailyPanelTest, CellsPastTheMonthsLastDayAreHidden) {
    OpenCalendar(2027, 4);
    EXPECT_TRUE(calendar().DayCell(29).visible);
    EXPECT_FALSE(calendar().DayCell(30).visible);
    OpenCalendar(2027, 2);
    EXPECT_TRUE(calendar().DayCell(27).visible);
    EXPECT_FALSE(calendar().DayCell(28).visible);
    OpenCalendar(2027, 1);
    EXPECT_TRUE(calendar().DayCell(30).visible);
}

TEST_F(DailyPanelTest, ADayShowsItsRewardAndStateAndAnEarnedOneIsClaimedOnce) {
    // A record holds the day and whether its reward was taken: day 12 is earned and open, day 3 is
    // already claimed. Day 5 has no record and stands for a day not yet reached.
    player->dailyRewards.Add({12, 0});
    player->dailyRewards.Add({3, 1});
    // Starting from zero makes the gold after the claim equal to the reward's gold.
    player->SetGold(0);
    OpenCalendar();
    EXPECT_EQ(calendar().DayCell(11).color, Color::Hex(0x2ECC71FF));  // claimable
    EXPECT_EQ(calendar().DayCell(2).text, "3 *");                    // claimed
    EXPECT_EQ(calendar().DayCell(4).color, Color::Hex(0x7F8C8DFF));

    ASSERT_TRUE(ui.Click("Days/4"));
    Frame();
    EXPECT_EQ(calendar().title.text, "Reward for 5 day(s) in the game");
    EXPECT_EQ(calendar().statusText.text, "The time of receipt has not yet come");
    EXPECT_FALSE(calendar().claimButton.interactable);
    ASSERT_TRUE(ui.Click("Days/2"));
    Frame();
    EXPECT_EQ(calendar().statusText.text, "The reward has already been received");
    EXPECT_FALSE(calendar().claimButton.interactable);

    ASSERT_TRUE(ui.Click("Days/11"));
    Frame();
    const Rewards& twelve = *TovDaily::Current().RewardOfDay(12);
    EXPECT_EQ(calendar().selectedDay, 11);
    EXPECT_EQ(calendar().statusText.text, "You can get a reward");
    EXPECT_EQ(calendar().rewardSlots.Count(), twelve.reward.size());
    EXPECT_EQ(calendar().goldText.text, "Gold: " + std::to_string(twelve.gold));
    ASSERT_TRUE(calendar().claimButton.interactable);
    ASSERT_TRUE(ui.Click("Calendar/Claim"));
    Frame();
    EXPECT_EQ(player->gold(), twelve.gold);
    // Index 0 is day 12, the record added first.
    EXPECT_EQ(player->dailyRewards[0].get, 1);
    EXPECT_EQ(calendar().DayCell(11).text, "12 *");
    EXPECT_FALSE(calendar().claimButton.interactable);
}

TEST_F(DailyPanelTest, AClaimWhoseItemsDoNotFitSaysSoAndSendsNothing) {
    player->dailyRewards.Add({1, 0});
    // Fills every bag slot so that the reward has nowhere to go.
    for (int32_t i = 0; i < player->inventory.Count(); ++i) player->inventory.Set(i, Slot("IronSword", 1));
    OpenCalendar();
    ASSERT_TRUE(ui.Click("Days/0"));
    Frame();
    ASSERT_TRUE(ui.Click("Calendar/Claim"));
    Frame();
    // The record stays unclaimed, so the reward is not lost.
    EXPECT_EQ(player->dailyRewards[0].get, 0);
    ASSERT_FALSE(player->infoLines.empty());
    EXPECT_EQ(player->infoLines.back(), "Inventory is full.");
}

TEST_F(DailyPanelTest, TheCalendarOpensOnTheOwnDayEarnedNotOnAnothersNearby) {
    Player& other = MakePlayer("Archer", "Neighbour", {2, 0, 0});
    h.Step();
    // The same call on another player's object must leave this client's calendar closed, even with
    // that player standing close by.
    other.RpcDailyRewardComplete(7);
    Frame();
    EXPECT_FALSE(calendar().panel.visible);
    player->RpcDailyRewardComplete(7);
    Frame();
    ASSERT_TRUE(calendar().panel.visible);
    // Day 7 is cell 6.
    EXPECT_EQ(calendar().selectedDay, 6);
    EXPECT_EQ(calendar().title.text, "Reward for 7 day(s) in the game");
}

}  // namespace
}  // namespace dm
