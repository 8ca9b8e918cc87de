// The pet status panel on a host world, where a button's command runs at once: shown while a pet is
// out, its switches steer the pet and its button sends it away.
#include <gtest/gtest.h>

#include "client/panels/ui_pet_status.h"
#include "panel_fixture.h"
#include "world/pet/pet.h"

namespace dm {
namespace {

class PetPanelTest : public test::PanelTest {};

TEST_F(PetPanelTest, ShowsTheSummonedPetAndItsSwitchesAndButtonReachThePet) {
    UIPetStatus panel(ui.Root());
    panel.Update(Frame());
    EXPECT_FALSE(panel.panel.visible);

    int32_t slot = -1;
    for (int32_t i = 0; i < player->inventory.Count() && slot < 0; ++i)
        if (player->inventory[i].amount == 0) slot = i;
    ASSERT_GE(slot, 0);
    player->inventory.Set(slot, ItemSlot(Item(*ScriptableItem::dict()->FindByName("WolfCubWhistle")), 1));
    player->CmdUseInventoryItem(slot);
    h.Step();
    auto* pet = dynamic_cast<Pet*>(player->activePet());
    ASSERT_NE(pet, nullptr);
    panel.Update(Frame());
    ASSERT_TRUE(panel.panel.visible);
    EXPECT_EQ(panel.nameText.text, "Wolf Cub (level 1)");
    EXPECT_TRUE(panel.autoAttack.on);
    EXPECT_TRUE(panel.unsummon.interactable);

    ASSERT_TRUE(ui.Click("PetStatus/AutoAttack"));
    EXPECT_FALSE(pet->autoAttack.get());
    ASSERT_TRUE(ui.Click("PetStatus/DefendOwner"));
    EXPECT_FALSE(pet->defendOwner.get());
    panel.Update(Frame());
    EXPECT_FALSE(panel.autoAttack.on);

    ASSERT_TRUE(ui.Click("PetStatus/Unsummon"));
    h.Step();
    EXPECT_EQ(player->activePet(), nullptr);
    panel.Update(Frame());
    EXPECT_FALSE(panel.panel.visible);
}

}  // namespace
}  // namespace dm
