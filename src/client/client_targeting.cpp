/*
 * Answers two questions from the world's current state: which living monsters are near a point,
 * and what a click ray meets. Nothing is kept between calls, and the returned pointers belong to
 * the world.
 */
#include "client/client_targeting.h"

#include <algorithm>

#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/object_tags.h"

namespace dm {

std::vector<Monster*> LivingMonstersByDistance(GameWorld& world, Vector3 from) {
    std::vector<Monster*> monsters;
    for (WorldObject* o : world.objects().FindAllWithTag(tags::kMonster))
        if (auto* m = dynamic_cast<Monster*>(o); m && m->health() > 0) monsters.push_back(m);
    std::stable_sort(monsters.begin(), monsters.end(), [&](const Monster* a, const Monster* b) {
        return Distance(from, a->position()) < Distance(from, b->position());
    });
    return monsters;
}

Monster* NearestLivingMonster(GameWorld& world, Vector3 from) {
    std::vector<Monster*> monsters = LivingMonstersByDistance(world, from);
    return monsters.empty() ? nullptr : monsters.front();
}

std::optional<ClickHit> CastClick(GameWorld& world, const CameraRay& ray, ObjectId clickThrough) {
    for (const physics::RayHit& hit : world.physics().RaycastAll(ray.origin, ray.direction)) {
        // The kNoObject test keeps the default argument from skipping colliders that have no
        // owner.
        if (clickThrough != kNoObject && hit.owner == clickThrough) continue;
        WorldObject* owner = world.objects().Find(hit.owner);
        return ClickHit{dynamic_cast<Entity*>(owner), hit.point};
    }
    // The scene's surfaces lie on the ground plane and carry no collider of their own.
    if (ray.direction.y >= 0) return std::nullopt;
    // Solves origin.y + t * direction.y = 0: from height 10 with direction.y -0.5, t is 20. A
    // start below the plane gives a negative t, a point behind the camera.
    const float t = -ray.origin.y / ray.direction.y;
    if (t < 0) return std::nullopt;
    return ClickHit{nullptr, ray.origin + ray.direction * t};
}

}  // namespace dm
