#include "client/panels/game_panels.h"

#include "world/npc/npc.h"

namespace dm {

// The popups are built before the windows that open them, and then moved in front of them.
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
      questPopup(hud.Add<UIQuestPopup>(hud.windows())),
      quests(hud.Add<UIQuests>(hud.windows(), questPopup)),
      loot(hud.Add<UILoot>(hud.windows())),
      respawn(hud.Add<UIRespawn>(hud.windows())),
      npcDialogue(hud.Add<UINpcDialogue>(hud.windows())),
      npcQuests(hud.Add<UINpcQuests>(hud.windows(), questPopup)) {
    npcDialogue.AddService({"Quests", [](const Npc&) { return std::string("Quests"); },
                            [](const Player& p, const Npc& npc) { return !npc.QuestsVisibleFor(p).empty(); },
                            [this](const HudFrame&, Npc&) { npcQuests.Show(); }});
    questPopup.panel.MoveToFront();
    itemPopup.panel.MoveToFront();
    itemDragAndDrop.Register(hud.dragAndDrop());
}

}  // namespace dm
