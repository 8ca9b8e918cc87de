#pragma once
// Skill and Buff: the fixed-size values in an entity's skill and buff lists. Times are network times;
// operations that depend on the time take it as `now`.
#include <cstdint>
#include <string>

#include "content/scriptable_skill.h"

namespace dm {

class Entity;

// A skill of an entity, learned (level >= 1) or not (level 0).
struct Skill {
    // The class name of its hook lists.
    static constexpr char kClassName[] = "Skill";
    int32_t hash = 0;
    int32_t level = 0;
    double castTimeEnd = 0;
    double cooldownEnd = 0;

    Skill() = default;
    // Level 1 when the definition is learned by default, else 0; ready at `now`.
    Skill(const ScriptableSkill& data, double now);
    bool operator==(const Skill&) const = default;

    const ScriptableSkill& data() const;
    // The definition, or nullptr when the registry has none (content removed since the record was made):
    // what per-frame reads use, so that a stale record is skipped instead of stopping the frame.
    const ScriptableSkill* FindData() const;
    const std::string& name() const { return data().Name(); }
    float castTime() const { return data().castTime.Get(level); }
    float cooldown() const { return data().cooldown.Get(level); }
    float castRange() const { return data().castRange.Get(level); }
    int32_t manaCosts() const { return data().manaCosts.Get(level); }
    bool followupDefaultAttack() const { return data().followupDefaultAttack; }
    const std::string& image() const { return data().image; }
    bool showCastBar() const { return data().showCastBar; }
    bool cancelCastIfTargetDied() const { return data().cancelCastIfTargetDied; }
    int32_t maxLevel() const { return data().maxLevel; }
    const ScriptableSkill* predecessor() const { return data().predecessor.Get(); }
    int32_t predecessorLevel() const { return data().predecessorLevel; }
    int32_t upgradeRequiredLevel() const { return data().requiredLevel.Get(level + 1); }
    int64_t upgradeRequiredSkillExperience() const { return data().requiredSkillExperience.Get(level + 1); }

    float CastTimeRemaining(double now) const { return now >= castTimeEnd ? 0.0f : static_cast<float>(castTimeEnd - now); }
    bool IsCasting(double now) const { return CastTimeRemaining(now) > 0; }
    float CooldownRemaining(double now) const { return now >= cooldownEnd ? 0.0f : static_cast<float>(cooldownEnd - now); }
    bool IsOnCooldown(double now) const { return CooldownRemaining(now) > 0; }
    bool IsReady(double now) const { return CastTimeRemaining(now) <= 0 && CooldownRemaining(now) <= 0; }

    bool CheckSelf(Entity& caster, double now, bool checkSkillReady = true) const;
    bool CheckTarget(Entity& caster) const { return data().CheckTarget(caster); }
    bool CheckDistance(Entity& caster, Vector3& destination) const { return data().CheckDistance(caster, level, destination); }
    void Apply(Entity& caster) const { data().Apply(caster, level); }
    // An unlearned skill shows its level-1 values; below maxLevel an upgrade line follows.
    std::string ToolTip(bool showRequirements = false) const;
};

// An active timed effect on an entity, created by a BuffSkill.
struct Buff {
    // The class name of its hook lists.
    static constexpr char kClassName[] = "Buff";
    int32_t hash = 0;
    int32_t level = 0;
    double buffTimeEnd = 0;

    Buff() = default;
    // Expires at `now` + the definition's buff time at `level`.
    Buff(const BuffSkill& data, int32_t level, double now);
    bool operator==(const Buff&) const = default;

    // The definition as a BuffSkill; throws MissingDefinitionError when the skill registry has none of that kind.
    const BuffSkill& data() const;
    // As data(), nullptr instead of the error.
    const BuffSkill* FindData() const;
    const std::string& name() const { return data().Name(); }
    const std::string& image() const { return data().image; }
    float buffTime() const { return data().buffTime.Get(level); }
    int32_t bonusHealthMax() const { return data().bonusHealthMax.Get(level); }
    int32_t bonusManaMax() const { return data().bonusManaMax.Get(level); }
    int32_t bonusDamage() const { return data().bonusDamage.Get(level); }
    int32_t bonusDefense() const { return data().bonusDefense.Get(level); }
    float bonusBlockChance() const { return data().bonusBlockChance.Get(level); }
    float bonusCriticalChance() const { return data().bonusCriticalChance.Get(level); }
    float bonusHealthPercentPerSecond() const { return data().bonusHealthPercentPerSecond.Get(level); }
    float bonusManaPercentPerSecond() const { return data().bonusManaPercentPerSecond.Get(level); }
    float bonusSpeed() const { return data().bonusSpeed.Get(level); }

    float BuffTimeRemaining(double now) const { return now >= buffTimeEnd ? 0.0f : static_cast<float>(buffTimeEnd - now); }
    std::string ToolTip() const;
};

}  // namespace dm
