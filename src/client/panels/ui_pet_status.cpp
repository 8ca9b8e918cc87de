/*
 * Copies the active pet's state into a stacked status block and sends the player's switches and
 * dismissal back as commands. Refresh hides the block and stops when there is no pet, so the
 * handlers and values below it are set only for an existing one. The toggles follow the pet's own
 * flags, which means a click that has no effect on them is undone at the next refresh.
 */
#include "client/panels/ui_pet_status.h"

#include <string>

#include "content/display_name.h"
#include "world/pet/pet.h"

namespace dm {

UIPetStatus::UIPetStatus(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Widget>("PetStatus"), Shown::WithPlayer),
      panel(root()),
      nameText(panel.Add<ui::Text>("Name")),
      healthBar(panel.Add<ui::Bar>("Health")),
      experienceBar(panel.Add<ui::Bar>("Experience")),
      autoAttack(panel.Add<ui::Toggle>("AutoAttack", "Auto attack", true)),
      defendOwner(panel.Add<ui::Toggle>("DefendOwner", "Defend me", true)),
      unsummon(panel.Add<ui::Button>("Unsummon", "Unsummon")) {
    // Left, under the player's bars and buffs.
    panel.SetAnchor(ui::Anchor::TopLeft);
    panel.position = {8, 150};
    panel.size = {160, 0};
    panel.layout = ui::Layout::Vertical;
    panel.spacing = 3;
    panel.fitContent = true;
    nameText.size = {160, 18};
    healthBar.size = {160, 12};
    experienceBar.size = {160, 6};
    autoAttack.size = {160, 22};
    defendOwner.size = {160, 22};
    unsummon.size = {160, 24};
    panel.visible = false;
}

void UIPetStatus::Refresh(const HudFrame& frame) {
    Player& me = *frame.player();
    // The cast gives null both for no active pet and for an object that is not a Pet.
    auto* pet = dynamic_cast<Pet*>(me.activePet());
    panel.visible = pet != nullptr;
    if (!pet) return;
    nameText.text = ReadableName(pet->name()) + " (level " + std::to_string(pet->level.get()) + ")";
    healthBar.value = pet->HealthPercent();
    experienceBar.value = pet->ExperiencePercent();
    // The false suppresses onChange; otherwise showing a flag would send it back as a command.
    autoAttack.SetOn(pet->autoAttack.get(), false);
    defendOwner.SetOn(pet->defendOwner.get(), false);
    autoAttack.onChange = [frame](bool on) { SendCommand<&Player::CmdPetSetAutoAttack>(frame, on); };
    defendOwner.onChange = [frame](bool on) { SendCommand<&Player::CmdPetSetDefendOwner>(frame, on); };
    unsummon.interactable = me.CanUnsummonPet();
    unsummon.onClick = [frame] { SendCommand<&Player::CmdPetUnsummon>(frame); };
}

}  // namespace dm
