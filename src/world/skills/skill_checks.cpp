/*
 * Gives the skill kinds one shared caster test and one shared range test, which read the caster
 * without changing it.
 */
#include "world/skills/skill_checks.h"

#include "content/scriptable_skill.h"
#include "world/entity.h"
#include "world/items/equipment_lookups.h"

namespace dm {

bool BaseCheckSelf(const ScriptableSkill& skill, const Entity& caster, int32_t level) {
    // Mana equal to the cost is enough: 20 mana passes for a cost of 20.
    return caster.health() > 0 && caster.mana() >= skill.manaCosts.Get(level) &&
           GetEquippedWeaponCategory(caster).starts_with(skill.requiredWeaponCategory);
}

bool TargetInRange(const ScriptableSkill& skill, const Entity& caster, int32_t level, Vector3& destination) {
    const Entity* target = caster.target();
    if (!target) {
        destination = caster.position();
        return false;
    }
    // The destination is measured from the caster's position but the range from ClosestDistance,
    // so the test can pass before the caster reaches this point.
    destination = target->ClosestPointOnCollider(caster.position());
    return caster.ClosestDistance(*target) <= skill.castRange.Get(level);
}

}  // namespace dm
