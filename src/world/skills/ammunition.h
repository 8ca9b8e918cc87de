#pragma once
// Ammunition of projectile skills: the equipped weapon names the ammunition it needs, and each shot uses
// one unit of it from the equipment slot that holds it.
namespace dm {

class Entity;

// A weapon is equipped, and it needs no ammunition or an item of its ammunition's name is equipped.
bool HasAmmunition(const Entity& caster);

// Takes one unit from the slot holding the equipped weapon's ammunition (the slot is empty after the
// last one). Nothing happens without a weapon, for a weapon that needs none, or without ammunition.
void ConsumeAmmunition(Entity& caster);

}  // namespace dm
