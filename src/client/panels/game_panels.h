#pragma once
// GamePanels: every in-game panel of the client under one UiContext, in drawing order (the HUD pieces
// first, then the windows, then the popups), updated together from one PanelFrame.
//
// Slot drops between the item panels go to ItemDragAndDrop through HandleSlotDrop; a program that has a
// dispatcher of its own for the other slot kinds calls it from there.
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
#include "client/panels/ui_portrait.h"
#include "client/panels/ui_respawn.h"
#include "client/panels/ui_skills.h"
#include "client/panels/ui_target.h"

namespace dm {

class GamePanels {
public:
    explicit GamePanels(ui::Widget& root);

    void Update(const PanelFrame& frame);
    // The item messages of a slot drop, against the frame of the last Update; false for other kinds.
    bool HandleSlotDrop(const ui::SlotDrop& drop) const;

    // The HUD: a container over the whole screen that lets the pointer through to the world.
    ui::Widget& hud;
    UIPortrait portrait;
    UIHealthMana healthMana;
    UIBuffs buffs;
    UITarget target;
    UIExperienceBar experience;
    UICastBar castBar;
    UILatency latency;
    // Windows, each a child of the root so that a click raises it over the others.
    UIInventory inventory;
    UIEquipment equipment;
    UISkills skills;
    UICharacterInfo characterInfo;
    UILoot loot;
    UIRespawn respawn;

    // Over the windows that open it.
    UIItemPopup itemPopup;

    ItemDragAndDrop itemDragAndDrop;
    PlayerOverlayStyle overlays;

private:
    PanelFrame last_;
};

}  // namespace dm
