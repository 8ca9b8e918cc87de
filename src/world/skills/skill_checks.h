#pragma once
// The checks the skill kinds share: whether a caster may cast at all, and the range test of the kinds
// that act on a target.
#include <cstdint>

#include "engine/core/math.h"

namespace dm {

class Entity;
class ScriptableSkill;

// Alive, enough mana for `level`, and the equipped weapon's category starts with the skill's required
// category (an empty requirement always passes; a non-empty one fails without a weapon).
bool BaseCheckSelf(const ScriptableSkill& skill, const Entity& caster, int32_t level);

// Without a target: `destination` is the caster's position and the test fails. Otherwise `destination`
// is the point of the target's collider closest to the caster (where a walking caster heads), and the
// test passes when the closest distance between the two is within the cast range at `level`.
bool TargetInRange(const ScriptableSkill& skill, const Entity& caster, int32_t level, Vector3& destination);

}  // namespace dm
