/*
 * Fills the kind table that ties the kind names used in content to C++ classes, first for skills
 * and then for the effect templates that skills refer to. Each family is added ahead of its kinds.
 */
#include "world/skills/skill_kinds.h"

#include "content/content.h"
#include "world/skills/area_buff_skill.h"
#include "world/skills/area_damage_skill.h"
#include "world/skills/area_heal_skill.h"
#include "world/skills/effect_templates.h"
#include "world/skills/passive_skill.h"
#include "world/skills/projectile_skill_effect.h"
#include "world/skills/skill_effect.h"
#include "world/skills/target_buff_skill.h"
#include "world/skills/target_damage_skill.h"
#include "world/skills/target_heal_skill.h"
#include "world/skills/target_projectile_skill.h"

namespace dm {

void RegisterSkillKinds() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ScriptableSkill>();
    // Content selects a class by this string, so renaming one breaks the content that uses it.
    kinds.Add<ScriptableSkill, TargetDamageSkill>("TargetDamageSkill");
    kinds.Add<ScriptableSkill, TargetProjectileSkill>("TargetProjectileSkill");
    kinds.Add<ScriptableSkill, AreaDamageSkill>("AreaDamageSkill");
    kinds.Add<ScriptableSkill, TargetHealSkill>("TargetHealSkill");
    kinds.Add<ScriptableSkill, AreaHealSkill>("AreaHealSkill");
    kinds.Add<ScriptableSkill, PassiveSkill>("PassiveSkill");
    kinds.Add<ScriptableSkill, TargetBuffSkill>("TargetBuffSkill");
    kinds.Add<ScriptableSkill, AreaBuffSkill>("AreaBuffSkill");

    kinds.AddFamily<ObjectTemplate>();
    // The kind is named after the live effect class but registers its template: "BuffSkillEffect"
    // yields a BuffSkillEffectTemplate. An effect class must declare its own kClassName, or it
    // would inherit "SkillEffect" from the base and be registered under that.
    kinds.Add<ObjectTemplate, OneTimeTargetSkillEffectTemplate>(OneTimeTargetSkillEffect::kClassName);
    kinds.Add<ObjectTemplate, OneTimeAreaSkillEffectTemplate>(OneTimeAreaSkillEffect::kClassName);
    kinds.Add<ObjectTemplate, BuffSkillEffectTemplate>(BuffSkillEffect::kClassName);
    kinds.Add<ObjectTemplate, ProjectileSkillEffectTemplate>(ProjectileSkillEffect::kClassName);
}

}  // namespace dm
