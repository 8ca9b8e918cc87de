/*
 * Carries the heal itself for the skills derived from this grouping. A derived Apply picks the
 * target and calls Heal, which raises health and mana through the entity's setters and then spawns
 * the flash if one is set. Heal does not ask whether the target lives, so its callers test that
 * first, as TargetHealSkill does.
 */
#include "world/skills/heal_skill.h"

#include <algorithm>
#include <limits>

#include "content/field_reader.h"
#include "world/entity.h"
#include "world/skills/cast_sound.h"
#include "world/skills/skill_checks.h"
#include "world/skills/skill_tokens.h"
#include "world/skills/spawn_effect.h"

namespace dm {
namespace {
// The sum within int32; the setters then clamp it to the valid range.
int32_t Plus(int32_t value, int32_t amount) {
    // Adding in 64 bits avoids signed overflow, which is undefined in int32: 2147483647 + 10 gives
    // 2147483657 and is clamped back to 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + amount, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
}  // namespace

void HealSkill::Read(FieldReader& r) {
    ScriptableSkill::Read(r);
    r.Read("healsHealth", healsHealth);
    r.Read("healsMana", healsMana);
    r.Read("effect", effect);
}

bool HealSkill::CheckSelf(Entity& caster, int32_t level) const { return BaseCheckSelf(*this, caster, level); }

void HealSkill::OnCastFinished(Entity& caster) const { PlayCastSound(*this, caster); }

std::string HealSkill::ToolTip(int32_t level, bool showRequirements) const {
    std::string tip = ScriptableSkill::ToolTip(level, showRequirements);
    ReplaceHealTokens(tip, *this, level);
    return tip;
}

void HealSkill::Heal(Entity& caster, Entity& target, int32_t level) const {
    target.SetHealth(Plus(target.health(), healsHealth.Get(level)));
    target.SetMana(Plus(target.mana(), healsMana.Get(level)));
    if (const auto* e = effect.Get())
        SpawnEffect<OneTimeTargetSkillEffect>(caster.world(), *e, target.position(), {}, caster, &target);
}

}  // namespace dm
