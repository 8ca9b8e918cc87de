#pragma once
// Questions skills ask about what an entity wears. Slots whose item names no known definition count as
// holding nothing here: a stale record must not make a check fail loudly in the middle of combat.
#include <cstdint>
#include <string>

namespace dm {

class Entity;
class WeaponItem;

// The first non-empty equipment slot holding a weapon; -1 if none.
int32_t GetEquippedWeaponIndex(const Entity& entity);
// That weapon's definition, or nullptr.
const WeaponItem* GetEquippedWeapon(const Entity& entity);
// That weapon's category; empty when no weapon is equipped.
std::string GetEquippedWeaponCategory(const Entity& entity);
// The first non-empty equipment slot whose item is named `itemName`; -1 if none (Entity's own look-up).
int32_t GetEquipmentIndexByName(const Entity& entity, const std::string& itemName);

}  // namespace dm
