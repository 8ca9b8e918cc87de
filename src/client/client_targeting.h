#pragma once
// Finding what the local player points at or asks for: the nearest living monster for the targeting
// key and the attack button, and what a click on the screen hits in the world.
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/render/camera.h"

namespace dm {

class Entity;
class GameWorld;
class Monster;

// Every object tagged "Monster" that is a Monster with health above 0, nearest to `from` first by
// straight-line distance, with no range limit. Equal distances keep the order the world lists them in.
std::vector<Monster*> LivingMonstersByDistance(GameWorld& world, Vector3 from);
Monster* NearestLivingMonster(GameWorld& world, Vector3 from);

// What a click hit: an entity, or a point of the world that is no entity (the ground, an obstacle).
struct ClickHit {
    Entity* entity = nullptr;
    Vector3 point;
};

// The first solid collider along `ray`, skipping the colliders of `clickThrough` (the local player, so
// that a click on the hero reaches what stands behind it); when the ray hits no collider, where it meets
// the ground plane y = 0 in front of the camera. nullopt when it meets neither.
std::optional<ClickHit> CastClick(GameWorld& world, const CameraRay& ray, ObjectId clickThrough = kNoObject);

}  // namespace dm
