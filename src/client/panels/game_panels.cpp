#include "client/panels/game_panels.h"

namespace dm {

// The popup is built first, so that the item windows can open it, and then moved in front of them.
GamePanels::GamePanels(Hud& hud)
    : itemPopup(hud.Add<UIItemPopup>(hud.windows())),
      portrait(hud.Add<UIPortrait>(hud.layer())),
      healthMana(hud.Add<UIHealthMana>(hud.layer())),
      buffs(hud.Add<UIBuffs>(hud.layer())),
      target(hud.Add<UITarget>(hud.layer())),
      experience(hud.Add<UIExperienceBar>(hud.layer())),
      castBar(hud.Add<UICastBar>(hud.layer())),
      latency(hud.Add<UILatency>(hud.layer())),
      inventory(hud.Add<UIInventory>(hud.windows(), itemPopup)),
      equipment(hud.Add<UIEquipment>(hud.windows(), itemPopup)),
      skills(hud.Add<UISkills>(hud.windows())),
      characterInfo(hud.Add<UICharacterInfo>(hud.windows())),
      loot(hud.Add<UILoot>(hud.windows())),
      respawn(hud.Add<UIRespawn>(hud.windows())),
      npcDialogue(hud.Add<UINpcDialogue>(hud.windows())),
      storage(hud.Add<StorageHelper>(hud.windows(), inventory, itemPopup)),
      dailyRewards(hud.Add<UIDailyRewards>(hud.windows())) {
    itemPopup.panel.MoveToFront();
    itemDragAndDrop.Register(hud.dragAndDrop());
    npcDialogue.onStorage = [this] { storage.Open(); };
}

}  // namespace dm
