/*
 * Only targeting and area selection are defined here; the amount restored to each entity is left
 * to the inherited Heal.
 */
#include "world/skills/area_heal_skill.h"

#include "world/entity.h"
#include "world/skills/area_query.h"
#include "world/skills/entity_classes.h"

namespace dm {

bool AreaHealSkill::CheckTarget(Entity& caster) const {
    caster.SetTarget(&caster);
    return true;
}

bool AreaHealSkill::CheckDistance(Entity& caster, int32_t, Vector3& destination) const {
    destination = caster.position();
    return true;
}

void AreaHealSkill::Apply(Entity& caster, int32_t level) const {
    // The sphere query drops entities at zero health, so this heal cannot bring back the dead.
    for (Entity* entity : LivingEntitiesInSphere(caster.world(), caster.position(), castRange.Get(level)))
        if (SameClass(*entity, caster)) Heal(caster, *entity, level);
}

}  // namespace dm
