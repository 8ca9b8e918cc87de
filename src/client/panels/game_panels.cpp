/*
 * Builds every in-game panel under one root and hands each frame to them in turn. The last frame
 * is kept, so a slot drop reported between updates is judged against the same player, input and
 * replication that the panels last showed.
 */
#include "client/panels/game_panels.h"

namespace dm {

namespace {
ui::Widget& Hud(ui::Widget& root) {
    auto& hud = root.Add<ui::Widget>("Hud");
    hud.fillParent = true;
    return hud;
}
}  // namespace

// The popup is built last (drawn over the windows) but bound first: the item panels only keep the reference.
GamePanels::GamePanels(ui::Widget& root)
    : hud(Hud(root)),
      portrait(hud),
      healthMana(hud),
      buffs(hud),
      target(hud),
      experience(hud),
      castBar(hud),
      latency(hud),
      inventory(root, itemPopup),
      equipment(root, itemPopup),
      skills(root),
      characterInfo(root),
      loot(root),
      respawn(root),
      itemPopup(root) {}

void GamePanels::Update(const PanelFrame& frame) {
    last_ = frame;
    portrait.Update(frame);
    healthMana.Update(frame);
    buffs.Update(frame);
    target.Update(frame);
    experience.Update(frame);
    castBar.Update(frame);
    latency.Update(frame);
    inventory.Update(frame);
    equipment.Update(frame);
    skills.Update(frame);
    characterInfo.Update(frame);
    loot.Update(frame);
    respawn.Update(frame);
    itemPopup.Update(frame);
}

// Before the first Update the kept frame has no player, so the result is false. Its pointers are
// not owned: the player must still exist when this runs.
bool GamePanels::HandleSlotDrop(const ui::SlotDrop& drop) const { return itemDragAndDrop.Handle(last_, drop); }

}  // namespace dm
