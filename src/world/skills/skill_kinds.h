#pragma once

namespace dm {
// Registers every skill kind in the skill family ("TargetDamageSkill", "AreaHealSkill", ...) and the
// skill effect templates in the object template family ("ProjectileSkillEffect", ...). Call once at
// start-up, after RegisterContentFamilies and before any content is read.
void RegisterSkillKinds();
}  // namespace dm
