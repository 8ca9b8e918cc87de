#pragma once

namespace dm {
// Registers the item kinds in the item family: "UsableItem", "EquipmentItem", "WeaponItem", "AmmoItem",
// "PotionItem", "PetItem", "MountItem", "MonsterScrollItem" and "TovUpgradeItem". Call once at start-up,
// after RegisterContentFamilies and before any content is read.
void RegisterItemKinds();
}  // namespace dm
