/*
 * Settles who is healed and passes that entity to the shared Heal. CheckTarget stores its choice
 * as the caster's target for CheckDistance and Apply to read, so it has to run first.
 */
#include "world/skills/target_heal_skill.h"

#include "content/field_reader.h"
#include "world/entity.h"
#include "world/skills/entity_classes.h"
#include "world/skills/skill_checks.h"

namespace dm {

void TargetHealSkill::Read(FieldReader& r) {
    HealSkill::Read(r);
    r.Read("canHealSelf", canHealSelf);
    r.Read("canHealOthers", canHealOthers);
}

Entity* TargetHealSkill::CorrectedTarget(Entity& caster) const {
    Entity* target = caster.target();
    // Another class is refused whatever the flags: a player targeting a monster heals itself if
    // canHealSelf is set, and otherwise has no target.
    if (target && target != &caster && SameClass(*target, caster) && canHealOthers) return target;
    return canHealSelf ? &caster : nullptr;
}

bool TargetHealSkill::CheckTarget(Entity& caster) const {
    Entity* target = CorrectedTarget(caster);
    caster.SetTarget(target);
    return target && target->health() > 0;
}

bool TargetHealSkill::CheckDistance(Entity& caster, int32_t level, Vector3& destination) const {
    return TargetInRange(*this, caster, level, destination);
}

void TargetHealSkill::Apply(Entity& caster, int32_t level) const {
    Entity* target = caster.target();
    // Health is tested again at this point, so a target that died after CheckTarget is not raised
    // by the heal.
    if (target && target->health() > 0) Heal(caster, *target, level);
}

}  // namespace dm
