#include "world/items/item_kinds.h"

#include "content/content.h"
#include "world/items/equipment_item.h"
#include "world/items/weapon_item.h"

namespace dm {

void RegisterItemKinds() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ScriptableItem>();
    kinds.Add<ScriptableItem, EquipmentItem>("EquipmentItem");
    kinds.Add<ScriptableItem, WeaponItem>("WeaponItem");
    kinds.Add<ScriptableItem, AmmoItem>("AmmoItem");
}

}  // namespace dm
