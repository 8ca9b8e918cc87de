/*
 * Compares runtime types exactly through typeid, so a derived class never equals its base.
 */
#include "world/skills/entity_classes.h"

#include <typeinfo>

#include "world/entity.h"
#include "world/monster/monster.h"

namespace dm {

bool SameClass(const Entity& a, const Entity& b) { return typeid(a) == typeid(b); }

bool IsMonster(const Entity& entity) { return typeid(entity) == typeid(Monster); }

}  // namespace dm
