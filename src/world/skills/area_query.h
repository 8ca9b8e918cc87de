#pragma once
// The entities an area skill reaches.
#include <vector>

#include "engine/core/math.h"

namespace dm {

class Entity;
class GameWorld;

// Every living entity with a collider touching the sphere, each once however many colliders it has,
// in the order of their first collider.
std::vector<Entity*> LivingEntitiesInSphere(GameWorld& world, Vector3 center, float radius);

}  // namespace dm
