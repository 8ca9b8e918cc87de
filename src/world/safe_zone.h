#pragma once
// Safe zones: trigger volumes tagged "SafeZone" in which nobody fights. Entities learn that they are in
// one from the trigger's enter and exit; this asks the same of a place before anything stands there.
#include "engine/core/math.h"
#include "world/object_tags.h"

namespace dm {

class GameWorld;

// Whether a body of `radius` standing at `point` would touch a safe zone.
bool TouchesSafeZone(GameWorld& world, Vector3 point, float radius);

}  // namespace dm
