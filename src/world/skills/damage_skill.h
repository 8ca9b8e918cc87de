#pragma once
// The skills that hurt: a direct hit, a projectile shot, an area blast. This grouping holds what they
// share; content uses the kinds derived from it.
#include <cstdint>
#include <string>

#include "content/scriptable_skill.h"

namespace dm {

class ProjectileSkillEffectTemplate;

class DamageSkill : public ScriptableSkill {
public:
    LinearInt damage{1, 0};
    LinearFloat stunChance;  // 0..1
    LinearFloat stunTime;    // seconds

    void Read(FieldReader& reader) override;
    bool CheckSelf(Entity& caster, int32_t skillLevel) const override;
    // Plays the cast sound on clients.
    void OnCastFinished(Entity& caster) const override;
    // The base tokens, then {DAMAGE}, {STUNCHANCE} and {STUNTIME}.
    std::string ToolTip(int32_t level, bool showRequirements = false) const override;

protected:
    // One hit on `victim`: the caster's damage plus the skill's at `level`, with the skill's stun.
    void Hit(Entity& caster, Entity& victim, int32_t level) const;
    // A projectile from the caster's effect mount towards the caster's target, carrying the skill's
    // damage and stun at `level`; it hits when it arrives.
    void Launch(const ProjectileSkillEffectTemplate& projectile, Entity& caster, int32_t level) const;
};

// A hit's raw amount: the attacker's damage plus a skill's, in the 32-bit arithmetic of authored values.
inline int32_t HitAmount(int32_t attackerDamage, int32_t skillDamage) {
    return static_cast<int32_t>(static_cast<uint32_t>(attackerDamage) + static_cast<uint32_t>(skillDamage));
}

}  // namespace dm
