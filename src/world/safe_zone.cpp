/*
 * Asks the physics world which volumes a sphere overlaps, then looks for the safe zone tag on the
 * objects owning them.
 */
#include "world/safe_zone.h"

#include "world/game_world.h"

namespace dm {

bool TouchesSafeZone(GameWorld& world, Vector3 point, float radius) {
    physics::PhysicsWorld& physics = world.physics();
    // Safe zones are triggers, so the query has to include those.
    const auto volumes = physics.OverlapSphere(point, radius, physics::kAllLayers, physics::TriggerQuery::Collide);
    for (ObjectId owner : physics.OwnersOf(volumes)) {
        const WorldObject* object = world.objects().Find(owner);
        if (object && object->tag() == tags::kSafeZone) return true;
    }
    return false;
}

}  // namespace dm
