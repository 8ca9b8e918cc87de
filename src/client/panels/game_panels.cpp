/*
 * Builds the client's panels inside the Hud and connects them to each other, to drag and drop and
 * to the NPC dialogue. Members are initialised in the order the header declares them, so a panel
 * handed to another, such as itemPopup to inventory or target to targetTrade, must be declared
 * before it. The body then makes the links that need finished panels. Each dialogue service is a
 * set of functions: one gives the label, one tells whether an NPC offers it, one runs when it is
 * chosen. Several of them capture this object, so it must live as long as the dialogue can call
 * them.
 */
#include "client/panels/game_panels.h"

#include <string>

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
      chat(hud.Add<UIChat>(hud.windows(), hud.context())),
      inventory(hud.Add<UIInventory>(hud.windows(), itemPopup)),
      equipment(hud.Add<UIEquipment>(hud.windows(), itemPopup)),
      skills(hud.Add<UISkills>(hud.windows())),
      characterInfo(hud.Add<UICharacterInfo>(hud.windows())),
      questPopup(hud.Add<UIQuestPopup>(hud.windows())),
      quests(hud.Add<UIQuests>(hud.windows(), questPopup)),
      loot(hud.Add<UILoot>(hud.windows())),
      respawn(hud.Add<UIRespawn>(hud.windows())),
      npcDialogue(hud.Add<UINpcDialogue>(hud.windows())),
      targetTrade(hud.Add<UITargetTrade>(target)),
      tradeRequest(hud.Add<UITradeRequest>(hud.windows())),
      playerTrading(hud.Add<UIPlayerTrading>(hud.windows())),
      crafting(hud.Add<UICrafting>(hud.windows())),
      partyHud(hud.Add<UIPartyHUD>(hud.layer())),
      party(hud.Add<UIParty>(hud.windows())),
      partyInvitation(hud.Add<UIPartyInvitation>(hud.windows())),
      targetGuildInvite(hud.Add<TargetGuildInvite>(target.playerActions)),
      guild(hud.Add<UIGuild>(hud.windows())),
      guildInvitation(hud.Add<UIGuildInvitation>(hud.windows())),
      npcGuildManagement(hud.Add<UINpcGuildManagement>(hud.windows())),
      storage(hud.Add<StorageHelper>(hud.windows(), inventory, itemPopup)),
      dailyRewards(hud.Add<UIDailyRewards>(hud.windows())),
      npcTrading(hud.Add<UINpcTrading>(hud.windows())),
      npcRevive(hud.Add<UINpcRevive>(hud.windows())),
      respawnSave(hud.Add<UIRespawnSave>(hud.windows())),
      npcQuests(hud.Add<UINpcQuests>(hud.windows(), questPopup)),
      itemMall(hud.Add<UIItemMall>(hud.windows(), itemPopup, inventory)),
      upgrade(hud.Add<UIUpgrade>(hud.windows())),
      minimap(hud.Add<UIMinimap>(hud.layer())),
      map(hud.Add<MapScreen>(hud.windows())),
      mapButton(hud.Add<MapButton>(hud.layer(), map, minimap.panel)),
      petStatus(hud.Add<UIPetStatus>(hud.layer())) {
    // The minimap keeps plain pointers into partyHud, the attack button and the map, so these must
    // outlive its use of them. The map is built after the minimap, so its quest givers could not
    // be passed to the minimap's constructor.
    minimap.giveWayTo = &partyHud.panel;
    minimap.limit = &hud.attack().button();
    minimap.questGivers = &map.questGivers;
    hud.AddControl("portrait", portrait.root());
    hud.AddControl("health and mana", healthMana.root());
    hud.AddControl("experience bar", experience.root());
    hud.AddControl("minimap", minimap.root());
    hud.AddControl("map button", mapButton.root());
    // itemPopup is the first child made in hud.windows(), so it has to be raised once the other
    // windows exist, or they would cover it.
    itemPopup.panel.MoveToFront();
    // Both objects are members of this class, and the item handlers keep a pointer to theirs; the
    // deleted copy operations help keep one fixed owner.
    itemDragAndDrop.Register(hud.dragAndDrop());
    tradeCraftDragAndDrop.Register(hud.dragAndDrop());
    npcTrading.Register(hud.dragAndDrop());
    npcRevive.Register(hud.dragAndDrop());
    npcDialogue.AddService({"Guild", [](const Npc&) { return std::string("Guild"); },
                            [](const Player&, const Npc& npc) { return npc.offersGuildManagement; },
                            [this](const HudFrame&, Npc&) { npcGuildManagement.Show(); }});
    npcDialogue.onStorage = [this] { storage.Open(); };
    // Show rather than a toggle, so an inventory that is already open stays open.
    npcDialogue.onUpgrade = [this] {
        upgrade.Open();
        inventory.panel.Show();
    };
    upgrade.Register(hud.dragAndDrop());
    AddNpcServices();
    // Added after AddNpcServices, which makes the order of registration Guild, Trading, Teleport,
    // Revive, Quests.
    npcDialogue.AddService({"Quests", [](const Npc&) { return std::string("Quests"); },
                            [](const Player& p, const Npc& npc) { return !npc.QuestsVisibleFor(p).empty(); },
                            [this](const HudFrame&, Npc&) { npcQuests.Show(); }});
    // Raised after itemPopup, so the quest popup ends up in front of it.
    questPopup.panel.MoveToFront();
}

void GamePanels::AddNpcServices() {
    npcDialogue.AddService({"Trading", [](const Npc&) { return std::string("Trading"); },
                            [](const Player&, const Npc& npc) { return !npc.saleItems.empty(); },
                            [this](const HudFrame&, Npc&) {
                                npcTrading.Show();
                                inventory.panel.Show();
                            }});
    // The label reads through teleportTo, which is empty for an NPC without a destination, so it
    // may be asked for only after the second function has returned true. This service opens no
    // window and sends its command straight from the frame it is given.
    npcDialogue.AddService({"Teleport", [](const Npc& npc) { return "Teleport: " + npc.teleportTo->name; },
                            [](const Player&, const Npc& npc) { return npc.teleportTo.has_value(); },
                            [](const HudFrame& frame, Npc&) { SendCommand<&Player::CmdNpcTeleport>(frame); }, false});
    npcDialogue.AddService({"Revive", [](const Npc&) { return std::string("Revive a pet or mount"); },
                            [](const Player&, const Npc& npc) { return npc.offersSummonableRevive; },
                            [this](const HudFrame&, Npc&) {
                                npcRevive.Show();
                                inventory.panel.Show();
                            }});
    // The window is given the NPC's name, whereas the service actions above ignore their Npc
    // argument.
    npcDialogue.onRespawnSave = [this](Npc& npc) { respawnSave.Open(npc.name()); };
}

}  // namespace dm
