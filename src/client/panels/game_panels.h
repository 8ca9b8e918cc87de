#pragma once
// GamePanels: the game's panels, built into the one Hud, which updates them in the order built: the
// pieces on the screen's edges in its container (portrait, health and mana, buffs, target, experience,
// cast bar, latency, party HUD), then the windows as children of the root (the chat window first, so
// that the others open over it; inventory I, equipment E, skills R, character T, loot, respawn, the NPC
// dialogue, the trade request, the trading window, crafting C, party P, the party invitation) with the
// item popup in front of them. The target panel's trade and invite buttons follow the target. The item
// panels' slot drops are registered on the Hud's drag-and-drop handlers. The guild's pieces follow: the
// target panel's guild invite button, the guild window G, the invitation popup and the guild management
// window that the dialogue's guild button opens, then the storage opened at its keeper, the
// daily-rewards calendar, the NPC's trading, revive and respawn-save windows, and the NPC's quests (the
// dialogue's quests button opens it; the quest log Q comes after the character window), and the item
// mall X, and the upgrade window that the dialogue's upgrade button opens with the inventory. The item and
// quest popups are in front of them all. The minimap, the map window and its button come last.
// The item panels' slot drops are
// registered on the Hud's drag-and-drop handlers.
#include "client/panels/item_drag_and_drop.h"
#include "client/panels/player_overlays.h"
#include "client/panels/storage_helper.h"
#include "client/panels/target_guild_invite.h"
#include "client/panels/ui_buffs.h"
#include "client/panels/ui_cast_bar.h"
#include "client/panels/trade_craft_drag_and_drop.h"
#include "client/panels/ui_character_info.h"
#include "client/panels/ui_crafting.h"
#include "client/panels/ui_chat.h"
#include "client/panels/ui_daily_rewards.h"
#include "client/panels/ui_equipment.h"
#include "client/panels/ui_experience_bar.h"
#include "client/panels/ui_guild.h"
#include "client/panels/ui_guild_invitation.h"
#include "client/panels/ui_health_mana.h"
#include "client/panels/ui_inventory.h"
#include "client/panels/ui_item_mall.h"
#include "client/panels/ui_item_popup.h"
#include "client/panels/ui_latency.h"
#include "client/panels/ui_upgrade.h"
#include "client/panels/map_screen.h"
#include "client/panels/ui_minimap.h"
#include "client/panels/ui_loot.h"
#include "client/panels/ui_npc_quests.h"
#include "client/panels/ui_npc_dialogue.h"
#include "client/panels/ui_party.h"
#include "client/panels/ui_party_hud.h"
#include "client/panels/ui_party_invitation.h"
#include "client/panels/ui_pet_status.h"
#include "client/panels/ui_npc_guild_management.h"
#include "client/panels/ui_npc_revive.h"
#include "client/panels/ui_npc_trading.h"
#include "client/panels/ui_portrait.h"
#include "client/panels/ui_quest_popup.h"
#include "client/panels/ui_quests.h"
#include "client/panels/ui_respawn.h"
#include "client/panels/ui_respawn_save.h"
#include "client/panels/ui_skills.h"
#include "client/panels/ui_target.h"
#include "client/panels/ui_target_trade.h"
#include "client/panels/ui_trade_request.h"
#include "client/panels/ui_player_trading.h"
#include "client/ui/hud.h"

namespace dm {

class GamePanels {
public:
    // Lives as long as `hud`, which owns the panels and whose item drop handlers are bound to itemDragAndDrop.
    explicit GamePanels(Hud& hud);
    // The dialogue's services that open the windows here: trading, teleport, revive, and the
    // respawn-save panel of its Update_RespawnSave member.
    void AddNpcServices();
    GamePanels(const GamePanels&) = delete;
    GamePanels& operator=(const GamePanels&) = delete;

    UIItemPopup& itemPopup;
    UIPortrait& portrait;
    UIHealthMana& healthMana;
    UIBuffs& buffs;
    UITarget& target;
    UIExperienceBar& experience;
    UICastBar& castBar;
    UILatency& latency;
    UIChat& chat;
    UIInventory& inventory;
    UIEquipment& equipment;
    UISkills& skills;
    UICharacterInfo& characterInfo;
    UIQuestPopup& questPopup;
    UIQuests& quests;
    UILoot& loot;
    UIRespawn& respawn;
    UINpcDialogue& npcDialogue;
    UITargetTrade& targetTrade;
    UITradeRequest& tradeRequest;
    UIPlayerTrading& playerTrading;
    UICrafting& crafting;
    UIPartyHUD& partyHud;
    UIParty& party;
    UIPartyInvitation& partyInvitation;
    TargetGuildInvite& targetGuildInvite;
    UIGuild& guild;
    UIGuildInvitation& guildInvitation;
    UINpcGuildManagement& npcGuildManagement;
    StorageHelper& storage;
    UIDailyRewards& dailyRewards;
    UINpcTrading& npcTrading;
    UINpcRevive& npcRevive;
    UIRespawnSave& respawnSave;
    UINpcQuests& npcQuests;
    UIItemMall& itemMall;
    UIUpgrade& upgrade;
    UIMinimap& minimap;
    MapScreen& map;
    MapButton& mapButton;
    UIPetStatus& petStatus;

    ItemDragAndDrop itemDragAndDrop;
    TradeCraftDragAndDrop tradeCraftDragAndDrop;
    PlayerOverlayStyle overlays;
};

}  // namespace dm
