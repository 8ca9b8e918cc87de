/*
 * Settles whom a buff may land on and then gives it. CheckTarget stores its choice as the caster's
 * target, and CheckDistance and Apply read that stored target, so CheckTarget has to run before
 * them. Apply tests health again because the target can die or disappear after the checks.
 */
#include "world/skills/target_buff_skill.h"

#include "content/field_reader.h"
#include "world/entity.h"
#include "world/skills/buff_giving.h"
#include "world/skills/cast_sound.h"
#include "world/skills/entity_classes.h"
#include "world/skills/skill_checks.h"

namespace dm {

void TargetBuffSkill::Read(FieldReader& r) {
    BuffSkill::Read(r);
    r.Read("canBuffSelf", canBuffSelf);
    r.Read("canBuffOthers", canBuffOthers);
    r.Read("canBuffEnemies", canBuffEnemies);
    ReadBuffEffect(r, effectTemplate);
}

bool TargetBuffSkill::CheckSelf(Entity& caster, int32_t level) const { return BaseCheckSelf(*this, caster, level); }

void TargetBuffSkill::OnCastFinished(Entity& caster) const { PlayCastSound(*this, caster); }

Entity* TargetBuffSkill::CorrectedTarget(Entity& caster) const {
    Entity* target = caster.target();
    if (target && target != &caster) {
        // The caster's own class depends on canBuffOthers alone; canBuffEnemies does not admit it
        // even if it can be attacked. With the default flags a player targeting another player
        // gets false here and falls back to itself.
        bool allowed = SameClass(*target, caster) ? canBuffOthers : (canBuffEnemies && caster.CanAttack(*target));
        if (allowed) return target;
    }
    return canBuffSelf ? &caster : nullptr;
}

bool TargetBuffSkill::CheckTarget(Entity& caster) const {
    Entity* target = CorrectedTarget(caster);
    // This replaces the caster's selection, and clears it when nobody may be buffed.
    caster.SetTarget(target);
    return target && target->health() > 0;
}

bool TargetBuffSkill::CheckDistance(Entity& caster, int32_t level, Vector3& destination) const {
    return TargetInRange(*this, caster, level, destination);
}

void TargetBuffSkill::Apply(Entity& caster, int32_t level) const {
    Entity* target = caster.target();
    if (target && target->health() > 0) GiveBuff(*this, effectTemplate, caster, *target, level);
}

std::string TargetBuffSkill::ToolTip(int32_t level, bool showRequirements) const {
    return BuffToolTip(*this, level, showRequirements);
}

}  // namespace dm
