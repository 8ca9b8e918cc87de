// Learning and upgrading skills. A skill at level 0 is unlearned; learning is the upgrade from 0 to 1,
// paid in skill experience like every later level.
#include "content/name_hash.h"
#include "world/player/player.h"

namespace dm {

// By hash: two skill names with one hash are an error of the skill family, so the hash names the skill,
// and a record of a removed skill is compared without looking its definition up.
bool Player::HasLearnedSkillWithLevel(const std::string& skillName, int32_t skillLevel) const {
    const int32_t hash = GetStableHashCode(skillName);
    for (const Skill& skill : skills)
        if (skill.hash == hash && skill.level >= skillLevel) return true;
    return false;
}

bool Player::CanUpgradeSkill(const Skill& skill) const {
    const ScriptableSkill* definition = skill.FindData();
    if (!definition) return false;
    const ScriptableSkill& data = *definition;
    return skill.level < data.maxLevel && level >= skill.upgradeRequiredLevel() &&
           skillExperience >= skill.upgradeRequiredSkillExperience() &&
           (!data.predecessor.IsSet() || HasLearnedSkillWithLevel(data.predecessor.Name(), data.predecessorLevel));
}

}  // namespace dm
