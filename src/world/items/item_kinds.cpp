/*
 * Ties each item kind's name to the class that implements it, all within the ScriptableItem
 * family.
 */
#include "world/items/item_kinds.h"

#include "content/content.h"
#include "world/items/equipment_item.h"
#include "world/items/monster_scroll_item.h"
#include "world/items/potion_item.h"
#include "world/items/summonable_item.h"
#include "world/items/upgrade_item.h"
#include "world/items/weapon_item.h"

namespace dm {

void RegisterItemKinds() {
    KindTable& kinds = Kinds();
    // The family goes in first, as every kind below is added under it.
    kinds.AddFamily<ScriptableItem>();
    kinds.Add<ScriptableItem, UsableItem>("UsableItem");
    kinds.Add<ScriptableItem, EquipmentItem>("EquipmentItem");
    kinds.Add<ScriptableItem, WeaponItem>("WeaponItem");
    kinds.Add<ScriptableItem, AmmoItem>("AmmoItem");
    kinds.Add<ScriptableItem, PotionItem>("PotionItem");
    // SummonableItem itself gets no entry; only its derived pet and mount kinds can be named.
    kinds.Add<ScriptableItem, PetItem>("PetItem");
    kinds.Add<ScriptableItem, MountItem>("MountItem");
    kinds.Add<ScriptableItem, MonsterScrollItem>("MonsterScrollItem");
    kinds.Add<ScriptableItem, TovUpgradeItem>("TovUpgradeItem");
}

}  // namespace dm
