/*
 * Fills in the casting interface so that a passive skill cannot get through it: the target and
 * distance checks return false whatever the caster's state, although CheckSelf still runs the
 * shared test.
 */
#include "world/skills/passive_skill.h"

#include "world/entity.h"
#include "world/skills/cast_sound.h"
#include "world/skills/skill_checks.h"
#include "world/skills/skill_tokens.h"

namespace dm {

bool PassiveSkill::CheckSelf(Entity& caster, int32_t level) const { return BaseCheckSelf(*this, caster, level); }

void PassiveSkill::OnCastFinished(Entity& caster) const { PlayCastSound(*this, caster); }

bool PassiveSkill::CheckDistance(Entity& caster, int32_t, Vector3& destination) const {
    // Written even though the check fails, so the caller has a defined point to read.
    destination = caster.position();
    return false;
}

std::string PassiveSkill::ToolTip(int32_t level, bool showRequirements) const {
    std::string tip = BonusSkill::ToolTip(level, showRequirements);
    ReplaceBonusTokens(tip, *this, level);
    return tip;
}

}  // namespace dm
