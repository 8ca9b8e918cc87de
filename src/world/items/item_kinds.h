#pragma once

namespace dm {
// Registers the equipment kinds "EquipmentItem", "WeaponItem" and "AmmoItem" in the item family.
// Call once at start-up, after RegisterContentFamilies and before any content is read.
void RegisterItemKinds();
}  // namespace dm
