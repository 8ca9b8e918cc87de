// Slot drags reach the local player by the composed message names: the skillbar's handlers name skills
// and items on entries, swap entries and empty an entry dragged onto the world; pairs without a handler
// change nothing. Real slots in real panels, dragged with the pointer through the context.
#include "hud_fixture.h"

#include "client/ui/drag_and_drop.h"
#include "engine/ui/ui.h"

namespace dm::test {
namespace {

class DragAndDropTest : public HudTest {
protected:
    DragAndDropTest() {
        // Stand-ins for the skills and inventory windows: slot lists of their kinds in a panel.
        auto& window = ui.Root().Add<ui::Panel>("Bag", "Bag");
        window.position = {40, 40};
        window.size = {400, 300};
        skills = &window.Add<ui::SlotList>("Skills", slot_kinds::kSkills);
        skills->SetCount(5);
        inventory = &window.Add<ui::SlotList>("Inventory", slot_kinds::kInventory);
        inventory->position = {0, 120};
        inventory->SetCount(6);
        equipment = &window.Add<ui::SlotList>("Equipment", slot_kinds::kEquipment);
        equipment->position = {0, 180};
        equipment->SetCount(1);
        StartLocal();
        Frame();
    }
    ui::Slot& Entry(int i) { return hud->skillbar().SlotOf(i); }
    void Drag(const ui::Widget& from, Vector2 to) {
        ui.Layout();
        ui.DragPointer(Centre(from), to);
        Frame();
    }
    std::vector<std::string> References() {
        std::vector<std::string> out;
        for (const auto& e : local->skillbar().entries()) out.push_back(e.reference);
        return out;
    }

    ui::SlotList* skills = nullptr;
    ui::SlotList* inventory = nullptr;
    ui::SlotList* equipment = nullptr;
};

TEST_F(DragAndDropTest, DropsOnTheSkillbarNameTheSkillOrItemAndEntriesSwap) {
    // A new Warrior's bar holds its learned skills in list order, the rest empty.
    const std::vector<std::string> start = References();
    ASSERT_EQ(start[0], "WarriorAttack");
    struct Case {
        const char* name;
        std::function<const ui::Widget&()> from;
        int toEntry;
        std::function<void(std::vector<std::string>&)> expect;
    };
    const Case cases[] = {
        {"skill onto an empty entry", [&]() -> const ui::Widget& { return skills->At(1); }, 7,
         [&](auto& refs) { refs[7] = player->skills[1].name(); }},
        {"inventory potion onto an entry", [&]() -> const ui::Widget& { return inventory->At(2); }, 8,
         [](auto& refs) { refs[8] = "SmallHealthPotion"; }},
        {"equipment onto an entry", [&]() -> const ui::Widget& { return equipment->At(0); }, 9,
         [](auto& refs) { refs[9] = "TrainingSword"; }},
        {"entry onto entry swaps", [&]() -> const ui::Widget& { return Entry(0); }, 8,
         [](auto& refs) { std::swap(refs[0], refs[8]); }},
        {"an empty inventory slot names nothing", [&]() -> const ui::Widget& { return inventory->At(0); }, 1,
         [](auto&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected = References();
        c.expect(expected);
        Drag(c.from(), Centre(Entry(c.toEntry)));
        EXPECT_EQ(References(), expected);
    }
}

TEST_F(DragAndDropTest, AnEntryDroppedOnTheWorldIsClearedButOnAPanelItStays) {
    local->skillbar()[1].reference = player->skills[1].name();
    Frame();
    Drag(Entry(1), {900, 100});  // nothing of the interface there
    EXPECT_EQ(local->skillbar()[1].reference, "");

    const std::string kept = local->skillbar()[0].reference;
    Drag(Entry(0), {300, 100});  // the Bag panel's background
    EXPECT_EQ(local->skillbar()[0].reference, kept);
}

TEST_F(DragAndDropTest, PairsWithoutAHandlerChangeNothing) {
    const std::vector<std::string> before = References();
    const auto inventoryBefore = std::vector<ItemSlot>(player->inventory.begin(), player->inventory.end());
    Drag(skills->At(0), Centre(inventory->At(3)));  // a skill onto an inventory slot
    Drag(Entry(0), Centre(skills->At(2)));          // an entry onto the skills window
    EXPECT_EQ(References(), before);
    EXPECT_EQ(std::vector<ItemSlot>(player->inventory.begin(), player->inventory.end()), inventoryBefore);
}

TEST_F(DragAndDropTest, DispatchNeedsAHandlerAndALocalPlayer) {
    DragAndDropHandlers handlers;
    int calls = 0;
    handlers.RegisterDrop("A", "B", [&](const HudFrame&, int32_t from, int32_t to) { calls += 10 * from + to; });
    EXPECT_TRUE(handlers.HasHandler("OnDragAndDrop_A_B"));
    EXPECT_FALSE(handlers.Dispatch(ui::SlotDrop{"B", 1, "A", 2}, HudFrame{local.get()}));
    EXPECT_FALSE(handlers.Dispatch(ui::SlotDrop{"A", 1, "B", 2}, HudFrame{}));
    EXPECT_TRUE(handlers.Dispatch(ui::SlotDrop{"A", 1, "B", 2}, HudFrame{local.get()}));
    EXPECT_EQ(calls, 12);
}

TEST_F(DragAndDropTest, IndicesOutsideTheBarOrTheListsChangeNothing) {
    const std::vector<std::string> before = References();
    const struct {
        ui::SlotDrop drop;
    } drops[] = {{{slot_kinds::kSkills, 99, slot_kinds::kSkillbar, 1}},
                 {{slot_kinds::kSkills, 1, slot_kinds::kSkillbar, 10}},
                 {{slot_kinds::kInventory, -1, slot_kinds::kSkillbar, 1}},
                 {{slot_kinds::kSkillbar, 0, slot_kinds::kSkillbar, -3}}};
    const HudFrame frame{local.get()};
    for (const auto& d : drops) EXPECT_TRUE(hud->dragAndDrop().Dispatch(d.drop, frame));
    EXPECT_TRUE(hud->dragAndDrop().Dispatch(ui::SlotClear{slot_kinds::kSkillbar, 12}, frame));
    EXPECT_EQ(References(), before);
}

}  // namespace
}  // namespace dm::test
