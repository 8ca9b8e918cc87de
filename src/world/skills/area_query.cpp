/*
 * Turns a physics overlap into entities by going from colliders to their owners and then looking
 * each owner up in the world.
 */
#include "world/skills/area_query.h"

#include "world/entity.h"
#include "world/game_world.h"

namespace dm {

std::vector<Entity*> LivingEntitiesInSphere(GameWorld& world, Vector3 center, float radius) {
    std::vector<Entity*> found;
    physics::PhysicsWorld& physics = world.physics();
    for (ObjectId owner : physics.OwnersOf(physics.OverlapSphere(center, radius))) {
        // Obstacles and trigger volumes own colliders too, so an owner may be no entity.
        Entity* entity = world.FindEntity(owner);
        if (entity && entity->health() > 0) found.push_back(entity);
    }
    return found;
}

}  // namespace dm
