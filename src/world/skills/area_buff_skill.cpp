/*
 * The target and distance checks tie the cast to the caster and cannot refuse it, which leaves the
 * shared self check as the one that can. Applying collects the living entities around the caster's
 * position at that moment, not at the start of the cast, and filters them by class.
 */
#include "world/skills/area_buff_skill.h"

#include "world/entity.h"
#include "world/skills/area_query.h"
#include "world/skills/buff_giving.h"
#include "world/skills/cast_sound.h"
#include "world/skills/entity_classes.h"
#include "world/skills/skill_checks.h"

namespace dm {

void AreaBuffSkill::Read(FieldReader& r) {
    BuffSkill::Read(r);
    ReadBuffEffect(r, effectTemplate);
}

bool AreaBuffSkill::CheckSelf(Entity& caster, int32_t level) const { return BaseCheckSelf(*this, caster, level); }

void AreaBuffSkill::OnCastFinished(Entity& caster) const { PlayCastSound(*this, caster); }

bool AreaBuffSkill::CheckTarget(Entity& caster) const {
    // Replaces whatever was targeted; a player's idle state saves the earlier target before it
    // runs the checks.
    caster.SetTarget(&caster);
    return true;
}

bool AreaBuffSkill::CheckDistance(Entity& caster, int32_t, Vector3& destination) const {
    destination = caster.position();
    return true;
}

void AreaBuffSkill::Apply(Entity& caster, int32_t level) const {
    for (Entity* entity : LivingEntitiesInSphere(caster.world(), caster.position(), castRange.Get(level)))
        if (SameClass(*entity, caster)) GiveBuff(*this, effectTemplate, caster, *entity, level);
}

std::string AreaBuffSkill::ToolTip(int32_t level, bool showRequirements) const {
    return BuffToolTip(*this, level, showRequirements);
}

}  // namespace dm
