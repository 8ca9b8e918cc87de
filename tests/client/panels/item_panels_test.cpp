// The inventory, equipment and loot panels: what their slots show, the item popup's action button,
// toggle keys, and drag and drop reaching the player's item commands through the interface.
#include <gtest/gtest.h>

#include "client/panels/game_panels.h"
#include "panel_fixture.h"

namespace dm {
namespace {

// Exercises the item windows end to end: state set on the player or a monster must appear in the
// slots, and clicks, drags and keys on the interface must change that state in turn. A test
// prepares inventories, shows a window and calls Frame(), which refreshes the panels and then
// their positions. Pointer input is aimed at screen rectangles, so a window has to be shown and
// laid out by a Frame() before it is clicked or dragged on. Results are read from the player as
// well as from the widgets, so a panel that merely looks right does not pass.
class ItemPanelsTest : public test::PanelTest {
protected:
    ItemPanelsTest() : hud(ui), panels(hud) {}
    // One frame of the client: the HUD from the player, then the interface's own update.
    void Frame(bool withPlayer = true) {
        // The panels take in the player's state first and the layout runs last, so the rectangles
        // used by the next click or drag match what is now shown.
        hud.Update(PanelTest::Frame(withPlayer));
        ui.Update(0.02);
        ui.Layout();
    }
    void OpenInventory() {
        panels.inventory.panel.Show();
        Frame();
    }
    ui::Slot& InventorySlot(size_t i) { return panels.inventory.slots.At(i); }
    // Both widgets need a current layout, since the drag runs between the centres of their
    // rectangles. The frame afterwards lets the slots show the result, so a following Drag()
    // starts from fresh contents.
    void Drag(const ui::Widget& from, const ui::Widget& to) {
        ui.DragPointer(from.ScreenRect().Center(), to.ScreenRect().Center());
        Frame();
    }

    // Declared before the panels because they are constructed from it: members are initialised in
    // declaration order and destroyed in reverse.
    Hud hud;
    GamePanels panels;
};

TEST_F(ItemPanelsTest, InventorySlotsShowAmountsAboveOneUpgradesAboveZeroAndGold) {
    player->inventory.Set(0, Slot("SmallHealthPotion", 5));
    player->inventory.Set(1, Slot("IronSword", 1, 3));
    player->inventory.Set(2, Slot("Arrow", 1));
    player->SetGold(1234567);
    OpenInventory();
    // Stops the test here if the counts differ, before slots are fetched by index below.
    ASSERT_EQ(panels.inventory.slots.Count(), size_t(player->inventorySize));
    struct Case {
        size_t index;
        const char* amount;
        const char* label;
    };
    // An amount of 5 is printed but an amount of 1 is left blank, and upgrade level 3 reads "+3"
    // while level 0 shows nothing. Slot 3 was not filled, so it stands for the empty slot.
    const Case cases[] = {{0, "5", ""}, {1, "", "+3"}, {2, "", ""}, {3, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const ui::Slot& slot = InventorySlot(c.index);
        EXPECT_EQ(slot.amountText, c.amount);
        EXPECT_EQ(slot.labelText, c.label);
        EXPECT_EQ(slot.tooltip, player->inventory[int32_t(c.index)].ToolTip());
        EXPECT_EQ(slot.Kind(), "InventorySlot");
        EXPECT_EQ(slot.Index(), int32_t(c.index));
    }
    EXPECT_TRUE(InventorySlot(3).icon.empty());
    EXPECT_EQ(InventorySlot(1).icon, "IronSword");  // no picture in the shipped content: the name
    EXPECT_EQ(panels.inventory.goldText.text, "Gold: 1,234,567");
}

TEST_F(ItemPanelsTest, ThePopupUsesAUsableItemAndKeepsItsButtonDisabledOtherwise) {
    // Low health gives the potion something to restore, which the check for more than 10 at the
    // end relies on.
    player->SetHealth(10);
    player->inventory.Set(0, Slot("SmallHealthPotion", 5));
    player->inventory.Set(1, Slot("KnightsBlade", 1));  // needs level 14
    OpenInventory();

    ASSERT_TRUE(ui.Click("InventorySlots/1"));
    Frame();
    ASSERT_TRUE(panels.itemPopup.panel.visible);
    EXPECT_EQ(panels.itemPopup.text.text, player->inventory[1].ToolTip());
    EXPECT_FALSE(panels.itemPopup.actionButton.interactable);
    // The click reports true even though the button is disabled, so the result only tells that the
    // widget was found. That the action did not run is shown by the two checks that follow.
    EXPECT_TRUE(ui.Click("ItemPopup/Action"));
    EXPECT_EQ(player->equipment[0].amount, 0);  // nothing was equipped
    EXPECT_TRUE(panels.itemPopup.panel.visible);

    ASSERT_TRUE(ui.Click("InventorySlots/0"));
    Frame();
    EXPECT_EQ(panels.itemPopup.image.icon, "SmallHealthPotion");
    ASSERT_TRUE(panels.itemPopup.actionButton.interactable);
    EXPECT_TRUE(ui.Click("ItemPopup/Action"));
    // One unit is used up, 5 - 1 = 4, and the popup closes itself, unlike after the press on the
    // disabled button.
    EXPECT_EQ(player->inventory[0].amount, 4);
    EXPECT_GT(player->health(), 10);
    EXPECT_FALSE(panels.itemPopup.panel.visible);
}

TEST_F(ItemPanelsTest, DraggingInventorySlotsSwapsMergesSplitsEquipsAndTrashes) {
    // The steps build on one another, so their order matters: 3 potions dropped on 5 make 8, the
    // split leaves 4 and 4, and the second 4 then move on to slot 5. The sword in slot 3 is kept
    // apart for the equipment and trash steps.
    player->inventory.Set(0, Slot("SmallHealthPotion", 5));
    player->inventory.Set(1, Slot("SmallHealthPotion", 3));
    player->inventory.Set(3, Slot("TrainingSword", 1));
    OpenInventory();
    // Drags onto equipment need its slots on screen, so the window is shown and laid out first.
    panels.equipment.panel.Show();
    Frame();

    Drag(InventorySlot(1), InventorySlot(0));  // the same item: merged
    EXPECT_EQ(player->inventory[0].amount, 8);
    EXPECT_EQ(player->inventory[1].amount, 0);

    keys.SetKey(ui::KeyCode::LeftShift, true);  // a split key held: half goes to the empty slot
    Drag(InventorySlot(0), InventorySlot(2));
    // Released before the next drag, which would otherwise count as a split too.
    keys.SetKey(ui::KeyCode::LeftShift, false);
    EXPECT_EQ(player->inventory[0].amount, 4);
    EXPECT_EQ(player->inventory[2].amount, 4);

    Drag(InventorySlot(2), InventorySlot(5));  // no split key: swapped
    EXPECT_EQ(player->inventory[2].amount, 0);
    EXPECT_EQ(player->inventory[5].amount, 4);

    Drag(InventorySlot(3), panels.equipment.slots.At(0));  // the weapon slot
    EXPECT_EQ(player->equipment[0].item.name(), "TrainingSword");
    EXPECT_EQ(player->inventory[3].amount, 0);
    Drag(panels.equipment.slots.At(0), InventorySlot(6));  // and back into a chosen slot
    EXPECT_EQ(player->inventory[6].item.name(), "TrainingSword");
    EXPECT_EQ(player->equipment[0].amount, 0);

    // The trash holds the item instead of destroying it at once, which is what lets the last drag
    // bring the sword back into slot 7.
    Drag(InventorySlot(6), panels.inventory.trash);
    EXPECT_EQ(player->inventory[6].amount, 0);
    EXPECT_EQ(player->trash.get().item.name(), "TrainingSword");
    EXPECT_EQ(panels.inventory.trash.icon, "TrainingSword");
    Drag(panels.inventory.trash, InventorySlot(7));
    EXPECT_EQ(player->inventory[7].item.name(), "TrainingSword");
    EXPECT_EQ(player->trash.get().amount, 0);
}

TEST_F(ItemPanelsTest, EquipmentSlotsNameTheLastCapitalisedWordOfTheirCategory) {
    player->equipmentInfo = {{"Weapon", "", {}}, {"WeaponSword", "", {}}, {"ChestArmor", "", {}},
                             {"weapon", "", {}}, {"", "", {}}};
    player->equipment.Clear();
    // The equipment gets one empty slot for each info entry, so both lists keep the same length
    // and index i means the same slot in each.
    for (size_t i = 0; i < player->equipmentInfo.size(); ++i) player->equipment.Add(ItemSlot());
    panels.equipment.panel.Show();
    Frame();
    struct Case {
        size_t slot;
        bool shown;
        const char* text;
    };
    // "WeaponSword" gives "Sword" and "ChestArmor" gives "Armor". "weapon" has no capital to start
    // a word from and falls back to "?", while an empty category hides the label altogether.
    const Case cases[] = {
        {0, true, "Weapon"}, {1, true, "Sword"}, {2, true, "Armor"}, {3, true, "?"}, {4, false, ""},
    };
    ASSERT_EQ(panels.equipment.slots.Count(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(player->equipmentInfo[c.slot].requiredCategory);
        const ui::Text& label = panels.equipment.CategoryText(c.slot);
        EXPECT_EQ(label.visible, c.shown);
        // The text is compared only for a visible label; what a hidden one holds does not matter.
        if (c.shown) {
            EXPECT_EQ(label.text, c.text);
        }
        EXPECT_EQ(panels.equipment.slots.At(c.slot).Kind(), "EquipmentSlot");
    }
}

TEST_F(ItemPanelsTest, AnEquippedItemsPopupHasItsButtonDisabled) {
    player->equipment.Set(0, Slot("TrainingSword", 1, 2));
    panels.equipment.panel.Show();
    Frame();
    EXPECT_EQ(panels.equipment.slots.At(0).labelText, "+2");
    ASSERT_TRUE(ui.Click("EquipmentSlots/0"));
    Frame();
    ASSERT_TRUE(panels.itemPopup.panel.visible);
    EXPECT_EQ(panels.itemPopup.text.text, player->equipment[0].ToolTip());
    EXPECT_FALSE(panels.itemPopup.actionButton.interactable);
}

TEST_F(ItemPanelsTest, ToggleKeysOpenAndCloseWindowsUnlessATextFieldHasTheKeys) {
    // A stand-alone field whose only job is to take the keyboard focus later in the loop.
    auto& field = ui.Root().Add<ui::InputField>("Chat");
    field.SetAnchor(ui::Anchor::BottomLeft);
    struct Case {
        ui::KeyCode key;
        ui::Panel* panel;
    };
    const Case cases[] = {
        {ui::KeyCode::I, &panels.inventory.panel},
        {ui::KeyCode::E, &panels.equipment.panel},
        {ui::KeyCode::R, &panels.skills.panel},
        {ui::KeyCode::T, &panels.characterInfo.panel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ui::KeyName(c.key));
        Press(c.key);
        Frame();
        EXPECT_TRUE(c.panel->visible);
        Press(c.key);
        Frame();
        EXPECT_FALSE(c.panel->visible);

        // The window is closed at this point, so a key press that got past the focused field would
        // show up as an open window.
        ui.Focus(&field);
        Press(c.key);
        Frame();
        EXPECT_FALSE(c.panel->visible);
        // Focus and keys are given back so that the next case starts from the same state as the
        // first.
        ui.Focus(nullptr);
        Release();
    }
}

TEST_F(ItemPanelsTest, LootShowsGoldAndItemsAndTakesThemWhileTheCorpseIsInRange) {
    Monster& wolf = Wolf({2, 0, 0});
    wolf.inventory.Clear();
    wolf.inventory.Add(Slot("Arrow", 0));  // an empty loot slot is not listed
    wolf.inventory.Add(Slot("SmallHealthPotion", 2));
    wolf.inventory.Add(Slot("IronSword", 1));
    wolf.SetGold(40);
    wolf.SetHealth(0);
    player->SetTarget(&wolf);
    panels.loot.Show();
    Frame();
    ASSERT_TRUE(panels.loot.panel.visible);
    ASSERT_EQ(panels.loot.items.ChildCount(), 2u);
    // Rows skip empty slots, so a row number is not an inventory index: row 0 stands for slot 1
    // and row 1 for slot 2.
    EXPECT_EQ(panels.loot.LootIndex(0), 1);
    EXPECT_EQ(panels.loot.TakeButton(0).text, "Small Health Potion");  // what players read, not the identifier
    EXPECT_EQ(panels.loot.ItemIcon(0).amountText, "2");
    EXPECT_EQ(panels.loot.ItemIcon(1).tooltip, wolf.inventory[2].ToolTip());
    EXPECT_EQ(panels.loot.goldButton.text, "Gold: 40");

    ASSERT_TRUE(ui.Click("Loot/Gold"));
    EXPECT_EQ(player->gold(), 40);
    Frame();
    EXPECT_FALSE(panels.loot.goldButton.visible);

    // A full bag: the stack does not fit, so its button is disabled.
    for (int32_t i = 0; i < player->inventory.Count(); ++i) player->inventory.Set(i, Slot("IronSword", 1));
    Frame();
    EXPECT_FALSE(panels.loot.TakeButton(0).interactable);
    // Slot 4 is now the only free place in the bag, so the potions can be expected exactly there.
    player->inventory.Set(4, ItemSlot());
    Frame();
    ASSERT_TRUE(panels.loot.TakeButton(0).interactable);
    ui.ClickAt(panels.loot.TakeButton(0).ScreenRect().Center());
    EXPECT_EQ(player->inventory[4].item.name(), "SmallHealthPotion");
    EXPECT_EQ(wolf.inventory[1].amount, 0);
    Frame();
    ASSERT_EQ(panels.loot.items.ChildCount(), 1u);
    // Taking the stack empties slot 1 without moving the others, so the sword keeps index 2
    // although it is now in row 0.
    EXPECT_EQ(panels.loot.LootIndex(0), 2);

    wolf.Warp({30, 0, 0});  // out of reach: the window closes
    Frame();
    EXPECT_FALSE(panels.loot.panel.visible);
}

TEST_F(ItemPanelsTest, LootClosesForALivingTargetAndForAnEmptyCorpse) {
    Monster& wolf = Wolf({2, 0, 0});
    wolf.inventory.Clear();
    wolf.SetGold(0);
    player->SetTarget(&wolf);
    // The first pass has a living wolf with 10 health, the second a corpse with neither items nor
    // gold. Either is reason enough to close.
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead);
        wolf.SetHealth(dead ? 0 : 10);
        // Shown again in each pass, because the frame of the pass before has closed the window.
        panels.loot.Show();
        Frame();
        EXPECT_FALSE(panels.loot.panel.visible);
    }
}

}  // namespace
}  // namespace dm
