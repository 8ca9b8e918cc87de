#pragma once
// GamePanels: the game's panels, built into the one Hud, which updates them in the order built: the
// pieces on the screen's edges in its container (portrait, health and mana, buffs, target, experience,
// cast bar, latency), then the windows as children of the root (inventory I, equipment E, skills R,
// character T, quests Q, loot, respawn, the NPC dialogue, the NPC's quests) with the item and quest popups
// in front of them. The dialogue's quests button opens the NPC's quests.
// The item panels' slot drops are
// registered on the Hud's drag-and-drop handlers.
#include "client/panels/item_drag_and_drop.h"
#include "client/panels/player_overlays.h"
#include "client/panels/ui_buffs.h"
#include "client/panels/ui_cast_bar.h"
#include "client/panels/ui_character_info.h"
#include "client/panels/ui_equipment.h"
#include "client/panels/ui_experience_bar.h"
#include "client/panels/ui_health_mana.h"
#include "client/panels/ui_inventory.h"
#include "client/panels/ui_item_popup.h"
#include "client/panels/ui_latency.h"
#include "client/panels/ui_loot.h"
#include "client/panels/ui_npc_quests.h"
#include "client/panels/ui_npc_dialogue.h"
#include "client/panels/ui_portrait.h"
#include "client/panels/ui_quest_popup.h"
#include "client/panels/ui_quests.h"
#include "client/panels/ui_respawn.h"
#include "client/panels/ui_skills.h"
#include "client/panels/ui_target.h"
#include "client/ui/hud.h"

namespace dm {

class GamePanels {
public:
    // Lives as long as `hud`, which owns the panels and whose item drop handlers are bound to itemDragAndDrop.
    explicit GamePanels(Hud& hud);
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
    UIInventory& inventory;
    UIEquipment& equipment;
    UISkills& skills;
    UICharacterInfo& characterInfo;
    UIQuestPopup& questPopup;
    UIQuests& quests;
    UILoot& loot;
    UIRespawn& respawn;
    UINpcDialogue& npcDialogue;
    UINpcQuests& npcQuests;

    ItemDragAndDrop itemDragAndDrop;
    PlayerOverlayStyle overlays;
};

}  // namespace dm
