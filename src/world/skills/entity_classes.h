#pragma once
// Class identity as the skills see it: heals and buffs of "the caster's own kind" go to entities of
// exactly the caster's concrete class (a pet is not a player), and a player's area damage hurts monsters only.
namespace dm {

class Entity;

// Both are of the same concrete class.
bool SameClass(const Entity& a, const Entity& b);

// The entity is a Monster itself, not of a class derived from it.
bool IsMonster(const Entity& entity);

}  // namespace dm
