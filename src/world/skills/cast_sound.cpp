/*
 * Hands the skill's castSound to the caster, which does the playing.
 */
#include "world/skills/cast_sound.h"

#include "content/scriptable_skill.h"
#include "world/entity.h"

namespace dm {

void PlayCastSound(const ScriptableSkill& skill, Entity& caster) {
    caster.PlayClip(skill.castSound);
}

}  // namespace dm
