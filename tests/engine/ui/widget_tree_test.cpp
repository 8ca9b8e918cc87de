/*
 * Tests the widget tree without pointer input: layout, lookup, ordering, cloning and lifetime.
 * Most tests build a small tree on the stack, where a parent owns the children it adds and Add
 * returns a reference to the new one. LayoutTree takes the available area and calculates the
 * screen rectangles, so it has to run after sizes and positions are set and before any rectangle
 * is read. Slot lists and BalanceChildren build on this by growing or shrinking the children to a
 * wanted count. The last test uses a context, whose Update carries out delayed destruction.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.h"

namespace dm::ui {
namespace {

struct AnchorCase {
    Anchor anchor;
    Vector2 position;
    Rect expected;  // a 100 x 50 child of a 400 x 300 parent at (10, 20)
};

class AnchorTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTest, PlacesThePivotAtTheAnchorPlusTheOffset) {
    Widget parent("parent");
    parent.position = {10, 20};
    parent.size = {400, 300};
    auto& child = parent.Add<Widget>("child");
    child.size = {100, 50};
    // Sets the pivot along with the anchor: a child anchored at the right edge is placed by its
    // own right edge, with no further call.
    child.SetAnchor(GetParam().anchor);
    child.position = GetParam().position;
    parent.LayoutTree({0, 0, 800, 600});
    EXPECT_EQ(child.ScreenRect(), GetParam().expected);
}

// For TopRight, the parent's right edge is 10 + 400 = 410; the offset of -5 and the child's width
// of 100 give x = 305. For Center, x is 10 + 200 - 50 = 160 and y is 20 + 150 - 25 = 145. For
// Bottom, y is 20 + 300 - 10 - 50 = 260.
INSTANTIATE_TEST_SUITE_P(Corners, AnchorTest,
                         ::testing::Values(AnchorCase{Anchor::TopLeft, {5, 6}, {15, 26, 100, 50}},
                                           AnchorCase{Anchor::TopRight, {-5, 6}, {305, 26, 100, 50}},
                                           AnchorCase{Anchor::Center, {0, 0}, {160, 145, 100, 50}},
                                           AnchorCase{Anchor::Bottom, {0, -10}, {160, 260, 100, 50}},
                                           AnchorCase{Anchor::BottomRight, {0, 0}, {310, 270, 100, 50}}));

TEST(WidgetLayoutTest, FillParentKeepsTheMarginOnEverySide) {
    Widget parent;
    parent.size = {200, 100};
    auto& child = parent.Add<Widget>();
    child.fillParent = true;
    child.margin = 8;
    parent.LayoutTree({0, 0, 800, 600});
    // The margin is taken off twice in each direction: 200 - 16 and 100 - 16.
    EXPECT_EQ(child.ScreenRect(), (Rect{8, 8, 184, 84}));
}

TEST(WidgetLayoutTest, VerticalLayoutStacksVisibleChildrenAndFitsTheirHeight) {
    Widget list;
    list.size = {120, 0};
    list.layout = Layout::Vertical;
    list.spacing = 4;
    list.padding = 2;
    list.fitContent = true;
    for (float h : {10.0f, 20.0f, 30.0f}) list.Add<Widget>().size = {100, h};
    // A hidden child takes neither height nor spacing. The third child therefore starts at 2 + 10
    // + 4 = 16, as if the second did not exist.
    list.Child(1).visible = false;
    list.LayoutTree({0, 0, 800, 600});
    EXPECT_EQ(list.Child(0).ScreenRect(), (Rect{2, 2, 100, 10}));
    EXPECT_EQ(list.Child(2).ScreenRect(), (Rect{2, 16, 100, 30}));
    EXPECT_FLOAT_EQ(list.ScreenRect().h, 2 + 10 + 4 + 30 + 2);
    EXPECT_FLOAT_EQ(list.ScreenRect().w, 120);  // a vertical list keeps its width
}

TEST(WidgetLayoutTest, GridFillsRowsOfColumnsAndFitsBothWays) {
    // Slots of 40 x 40 in 3 columns with a spacing of 5, so neighbours are 45 apart. Seven slots
    // need three rows, and both directions measure 3 * 40 + 2 * 5 = 130.
    SlotList grid("grid", "InventorySlot", {40, 40}, 3, 5);
    grid.SetCount(7);
    grid.LayoutTree({0, 0, 800, 600});
    EXPECT_EQ(grid.At(0).ScreenRect(), (Rect{0, 0, 40, 40}));
    EXPECT_EQ(grid.At(2).ScreenRect(), (Rect{90, 0, 40, 40}));
    EXPECT_EQ(grid.At(3).ScreenRect(), (Rect{0, 45, 40, 40}));
    EXPECT_EQ(grid.At(6).ScreenRect(), (Rect{0, 90, 40, 40}));
    EXPECT_EQ(grid.ScreenRect().Size(), Vector2(130, 130));
}

TEST(WidgetLayoutTest, PanelChildrenStartBelowTheTitleBar) {
    Panel panel("p", "Title");
    panel.position = {50, 60};
    auto& child = panel.Add<Widget>();
    child.size = {10, 10};
    panel.LayoutTree({0, 0, 800, 600});
    EXPECT_EQ(child.ScreenRect().Min(), Vector2(50, 60 + panel.titleHeight));
}

TEST(WidgetTreeTest, FindFollowsPathsDepthFirstAndSkipsItself) {
    Widget root("root");
    auto& inventory = root.Add<Widget>("Inventory");
    auto& slots = inventory.Add<Widget>("Slots");
    auto& three = slots.Add<Widget>("3");
    auto& equipment = root.Add<Widget>("Equipment");
    auto& otherThree = equipment.Add<Widget>("3");

    // Two widgets share this name. The search goes down the first branch before trying the next,
    // so the one below Inventory wins; a path picks out the other.
    EXPECT_EQ(root.Find("3"), &three);
    EXPECT_EQ(root.Find("Equipment/3"), &otherThree);
    EXPECT_EQ(root.Find("Inventory/Slots/3"), &three);
    // Each step of a path must lie below the one before it, and these two are siblings.
    EXPECT_EQ(root.Find("Inventory/Equipment"), nullptr);
    EXPECT_EQ(root.Find("root"), nullptr);
    EXPECT_EQ(root.Find(""), nullptr);
}

TEST(WidgetTreeTest, NameAsIndexReadsOnlyWholeDecimalNumbers) {
    // Anything that is not a complete number gives 0, including a leading space, trailing letters
    // and a value too large for int32_t. A result of 0 therefore does not prove that the name was
    // "0".
    const std::pair<const char*, int32_t> cases[] = {
        {"0", 0}, {"7", 7}, {"42", 42}, {"-3", -3}, {"", 0}, {"3a", 0}, {"slot", 0}, {" 4", 0}, {"99999999999", 0},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(Widget(name).NameAsIndex(), expected) << name;
}

TEST(WidgetTreeTest, MoveToFrontMakesTheWidgetTheLastSibling) {
    Widget root;
    auto& a = root.Add<Widget>("a");
    root.Add<Widget>("b");
    root.Add<Widget>("c");
    // Only the order changes: the other two keep their places relative to each other.
    a.MoveToFront();
    ASSERT_EQ(root.ChildCount(), 3u);
    EXPECT_EQ(root.Child(0).Name(), "b");
    EXPECT_EQ(root.Child(1).Name(), "c");
    EXPECT_EQ(root.Child(2).Name(), "a");
}

TEST(WidgetTreeTest, CloneCopiesChildrenDeeplyAndBelongsToNoParent) {
    Widget root;
    auto& button = root.Add<Button>("b", "Press");
    button.Add<Text>("label", "inner");
    auto copy = button.Clone();
    // The clone must keep the dynamic type; a copy sliced to a plain Widget would make this cast
    // fail.
    auto* copied = dynamic_cast<Button*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Parent(), nullptr);
    EXPECT_EQ(copied->text, "Press");
    EXPECT_NE(copied->Serial(), button.Serial());
    auto* label = copied->FindAs<Text>("label");
    ASSERT_NE(label, nullptr);
    // Changing the copied label and finding the original untouched shows that children are copied
    // and not shared.
    label->text = "changed";
    EXPECT_EQ(button.FindAs<Text>("label")->text, "inner");
    EXPECT_EQ(label->Parent(), copied);
}

TEST(WidgetTreeTest, VisibilityAndInteractabilityAreInheritedFromParents) {
    Widget root;
    auto& panel = root.Add<Widget>();
    auto& button = panel.Add<Button>();
    EXPECT_TRUE(button.VisibleInHierarchy());
    panel.visible = false;
    EXPECT_FALSE(button.VisibleInHierarchy());
    panel.visible = true;
    panel.interactable = false;
    // The two flags are inherited separately: a panel that cannot be used is still visible.
    EXPECT_FALSE(button.InteractableInHierarchy());
    EXPECT_TRUE(button.VisibleInHierarchy());
}

TEST(WidgetTreeTest, WidgetRefTurnsNullWhenItsWidgetIsDestroyed) {
    Widget root;
    auto& child = root.Add<Widget>();
    WidgetRef ref(&child);
    EXPECT_EQ(ref.Get(), &child);
    // Destroys the child, so the plain reference dangles from here on and only the WidgetRef may
    // be asked.
    root.RemoveChild(child);
    EXPECT_EQ(ref.Get(), nullptr);
}

class BalanceChildrenTest : public ::testing::TestWithParam<std::pair<size_t, size_t>> {};

TEST_P(BalanceChildrenTest, MakesTheCountEqualKeepingTheFirstChildren) {
    // The first number is how many children exist beforehand, the second how many are wanted.
    const auto [before, count] = GetParam();
    Widget parent;
    for (size_t i = 0; i < before; ++i) parent.Add<Text>("old" + std::to_string(i), "old");
    Text prototype("new", "copy");

    BalanceChildren(parent, count, prototype);

    ASSERT_EQ(parent.ChildCount(), count);
    for (size_t i = 0; i < count; ++i) {
        auto* text = dynamic_cast<Text*>(&parent.Child(i));
        ASSERT_NE(text, nullptr);
        // Existing children keep their text, which shows that they were neither replaced nor
        // overwritten. Going from 2 to 5, indices 0 and 1 say "old" and 2 to 4 say "copy"; going
        // from 5 to 2, the surplus leaves from the end.
        EXPECT_EQ(text->text, i < before ? "old" : "copy") << i;
        EXPECT_EQ(text->Parent(), &parent);
    }
}

INSTANTIATE_TEST_SUITE_P(GrowShrinkAndEmpty, BalanceChildrenTest,
                         ::testing::Values(std::pair<size_t, size_t>{0, 4}, std::pair<size_t, size_t>{2, 5},
                                           std::pair<size_t, size_t>{5, 2}, std::pair<size_t, size_t>{3, 3},
                                           std::pair<size_t, size_t>{4, 0}, std::pair<size_t, size_t>{0, 0}));

TEST(SlotListTest, SetCountNamesSlotsByIndexAndCopiesThePrototype) {
    SlotList list("Inventory", "InventorySlot");
    // Must be set before SetCount, which copies the prototype into the slots it creates.
    list.prototype.labelText = "proto";
    list.SetCount(3);
    // A slot's index is read from its name, so a foreign name would break it. The next SetCount
    // names the remaining slots again, even though it only shrinks the list.
    list.At(0).SetName("junk");
    list.SetCount(2);
    ASSERT_EQ(list.Count(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(list.At(i).Index(), int32_t(i));
        EXPECT_EQ(list.At(i).Kind(), "InventorySlot");
        EXPECT_EQ(list.At(i).labelText, "proto");
    }
    EXPECT_THROW(list.At(2), std::out_of_range);
}

TEST(SlotListTest, AnOwnKindWinsOverTheListKind) {
    SlotList list("Bar", "SkillbarSlot");
    list.SetCount(1);
    // A slot without a kind of its own takes that of its list. Outside a list there is nothing to
    // fall back on, and the kind is empty.
    list.At(0).slotKind = "TrashSlot";
    EXPECT_EQ(list.At(0).Kind(), "TrashSlot");
    Slot lonely("0");
    EXPECT_EQ(lonely.Kind(), "");
}

TEST(UiContextTreeTest, DestroyHidesAtOnceAndRemovesAtTheNextUpdate) {
    UiContext ui({800, 600});
    auto& panel = ui.Root().Add<Panel>("Doomed");
    WidgetRef ref(&panel);
    panel.Destroy();
    EXPECT_FALSE(panel.VisibleInHierarchy());
    // Still in the tree and reachable, although already invisible. References held during the
    // current frame stay valid until Update removes the widget, and after that only the WidgetRef
    // can be used.
    EXPECT_EQ(ui.FindByName("Doomed"), &panel);
    ui.Update(0.016);
    EXPECT_EQ(ui.FindByName("Doomed"), nullptr);
    EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
}  // namespace dm::ui
