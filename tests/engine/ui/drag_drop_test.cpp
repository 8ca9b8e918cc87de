/*
 * Drags slots between two lists, onto a plain panel and onto empty ground, and checks what the
 * context reports. A drag starts at a slot once the pointer has moved far enough, and its release
 * ends in a drop on another slot, a clear over empty ground, or silence. The fixture collects the
 * two kinds of report in vectors, so a test can also show that nothing was sent. The last test
 * reaches the same outcomes through direct calls instead of pointer movement.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.h"

namespace dm::ui {
namespace {

// An inventory panel with 4 slots, a skillbar of 3 slots on the HUD, and a plain panel to drop onto.
class DragDropTest : public ::testing::Test {
protected:
    DragDropTest() {
        inventory.position = {50, 50};
        inventory.size = {300, 200};
        // The slots must exist before the Layout call below, which gives them the rectangles the
        // tests aim at.
        bag.SetCount(4);
        skillbar.position = {400, 500};
        skillbar.SetCount(3);
        other.position = {450, 50};
        other.size = {200, 200};
        ui.onSlotDrop = [this](const SlotDrop& d) { drops.push_back(d); };
        ui.onSlotClear = [this](const SlotClear& c) { clears.push_back(c); };
        ui.Layout();
    }

    // Gives the screen point of a slot's centre, valid for the most recent layout.
    Vector2 At(const Slot& s) const { return s.ScreenRect().Center(); }

    UiContext ui{{800, 600}};
    Panel& inventory = ui.Root().Add<Panel>("Inventory", "Inventory");
    SlotList& bag = inventory.Add<SlotList>("Bag", "InventorySlot");
    SlotList& skillbar = ui.Root().Add<SlotList>("Skillbar", "SkillbarSlot");
    Panel& other = ui.Root().Add<Panel>("Other", "Other");
    std::vector<SlotDrop> drops;
    std::vector<SlotClear> clears;
};

TEST_F(DragDropTest, SlotToSlotReportsBothKindsAndIndices) {
    ui.DragPointer(At(bag.At(2)), At(skillbar.At(1)));
    ASSERT_EQ(drops.size(), 1u);
    // The fields read source kind, source index, target kind, target index. The message name joins
    // only the two kinds, so a receiver needs the indices as well.
    EXPECT_EQ(drops[0], (SlotDrop{"InventorySlot", 2, "SkillbarSlot", 1}));
    EXPECT_EQ(drops[0].MessageName(), "OnDragAndDrop_InventorySlot_SkillbarSlot");
    EXPECT_TRUE(clears.empty());
}

TEST_F(DragDropTest, WithinOneListBothSidesHaveTheSameKind) {
    ui.DragPointer(At(bag.At(0)), At(bag.At(3)));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], (SlotDrop{"InventorySlot", 0, "InventorySlot", 3}));
}

TEST_F(DragDropTest, DroppedOnEmptyGroundReportsAClear) {
    // The point (700, 400) lies right of both panels and above the skillbar, so no widget is under
    // the release.
    ui.DragPointer(At(skillbar.At(2)), {700, 400});
    EXPECT_TRUE(drops.empty());
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0], (SlotClear{"SkillbarSlot", 2}));
    EXPECT_EQ(clears[0].MessageName(), "OnDragAndClear_SkillbarSlot");
}

// A clear needs empty ground. Releasing over another panel is neither a drop nor a clear, so a
// near miss does not empty the slot.
TEST_F(DragDropTest, DroppedOnInterfaceThatIsNoSlotReportsNothing) {
    ui.DragPointer(At(skillbar.At(0)), other.ScreenRect().Center());
    EXPECT_TRUE(drops.empty());
    EXPECT_TRUE(clears.empty());
}

TEST_F(DragDropTest, DroppedOnASlotThatTakesNoDropsReportsNothing) {
    skillbar.At(1).droppable = false;
    ui.DragPointer(At(bag.At(0)), At(skillbar.At(1)));
    EXPECT_TRUE(drops.empty());
    EXPECT_TRUE(clears.empty());  // the pointer is over the interface
}

TEST_F(DragDropTest, DroppedOnItselfReportsNothing) {
    const Vector2 from = At(bag.At(1));
    ui.DragPointer(from, from + Vector2(10, 10));  // moved past the threshold, released on the same slot
    EXPECT_TRUE(drops.empty());
    EXPECT_TRUE(clears.empty());
}

TEST_F(DragDropTest, ASlotThatIsNotDraggableStartsNoDrag) {
    skillbar.At(0).draggable = false;
    // Tries both endings, empty ground and another slot, since either would send a report if a
    // drag had begun.
    ui.DragPointer(At(skillbar.At(0)), {700, 400});
    ui.DragPointer(At(skillbar.At(0)), At(bag.At(0)));
    EXPECT_TRUE(drops.empty());
    EXPECT_TRUE(clears.empty());
}

TEST_F(DragDropTest, OnlyTheSlotsDragButtonDrags) {
    // Slots drag with the left button unless told otherwise, so the right button does nothing
    // until the loop below changes it.
    ui.DragPointer(At(bag.At(0)), At(bag.At(1)), PointerButton::Right);
    EXPECT_TRUE(drops.empty());
    for (size_t i = 0; i < bag.Count(); ++i) bag.At(i).dragButton = PointerButton::Right;
    ui.DragPointer(At(bag.At(0)), At(bag.At(1)), PointerButton::Right);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].toIndex, 1);
}

TEST_F(DragDropTest, ADragIsNoClickButAPlainPressIs) {
    int clicks = 0;
    bag.At(0).onClick = [&] { ++clicks; };
    const Vector2 from = At(bag.At(0));
    // Press and release fall on the same slot, which would normally be a click. Moving 8 is
    // already past the drag threshold, and that alone suppresses it.
    ui.DragPointer(from, from + Vector2(8, 0));
    EXPECT_EQ(clicks, 0);
    ui.ClickAt(from);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DragDropTest, TheDraggedIconFollowsThePointer) {
    bag.At(2).icon = "sword";
    bag.At(2).iconTint = Color::Red();
    ui.PointerMove(At(bag.At(2)));
    ui.PointerDown();
    EXPECT_FALSE(ui.Dragged().has_value());  // not past the threshold yet
    ui.PointerMove(600, 300);
    auto dragged = ui.Dragged();
    ASSERT_TRUE(dragged.has_value());
    // The view points to the source slot itself, while the pointer position is the current one
    // rather than where the press happened.
    EXPECT_EQ(dragged->source, &bag.At(2));
    EXPECT_EQ(dragged->icon, "sword");
    EXPECT_EQ(dragged->tint, Color::Red());
    EXPECT_EQ(dragged->pointer, Vector2(600, 300));
    ui.PointerUp();
    EXPECT_FALSE(ui.Dragged().has_value());
}

TEST_F(DragDropTest, HidingTheDraggedSlotEndsTheDragSilently) {
    ui.PointerMove(At(bag.At(1)));
    ui.PointerDown();
    ui.PointerMove(700, 400);
    ASSERT_TRUE(ui.Dragged().has_value());
    inventory.visible = false;
    // Update notices that the source is no longer visible and drops the drag. Otherwise the
    // release at (700, 400) would report a clear for slot 1.
    ui.Update(0.016);
    EXPECT_FALSE(ui.Dragged().has_value());
    ui.PointerUp();
    EXPECT_TRUE(drops.empty());
    EXPECT_TRUE(clears.empty());
}

TEST_F(DragDropTest, ShrinkingTheListDuringADragEndsItSilently) {
    ui.PointerMove(At(bag.At(3)));
    ui.PointerDown();
    ui.PointerMove(700, 400);
    // Destroys slot 3 while it is being dragged. No Update runs before the release, so PointerUp
    // itself has to cope with a source that is gone.
    bag.SetCount(2);
    ui.PointerUp();
    EXPECT_TRUE(drops.empty());
    EXPECT_TRUE(clears.empty());
}

TEST_F(DragDropTest, ReportedInteractionsFollowTheSameRules) {
    // The way an immediate-mode front end reports what it saw.
    ASSERT_TRUE(ui.BeginDrag(bag.At(1), PointerButton::Left));
    EXPECT_FALSE(ui.BeginDrag(bag.At(2), PointerButton::Left));  // one drag at a time
    // The drop has to be reported before EndDrag, which treats a drag without a drop as released
    // on the ground. After a drop it sends no clear: the count below is 1 from the second drag
    // alone.
    ui.DropOn(skillbar.At(0), PointerButton::Left);
    ui.EndDrag();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], (SlotDrop{"InventorySlot", 1, "SkillbarSlot", 0}));

    // The flag says whether the pointer is over the front end's own interface. With false, ending
    // the drag at this point clears the slot; with true, further down, it does not.
    ui.ReportPointer({700, 400}, false);
    ASSERT_TRUE(ui.BeginDrag(skillbar.At(2), PointerButton::Left));
    ui.EndDrag();
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0], (SlotClear{"SkillbarSlot", 2}));

    ui.ReportPointer({700, 400}, true);  // over something of the front end's own, an open list say
    ASSERT_TRUE(ui.BeginDrag(skillbar.At(2), PointerButton::Left));
    ui.EndDrag();
    EXPECT_EQ(clears.size(), 1u);
}

}  // namespace
}  // namespace dm::ui
