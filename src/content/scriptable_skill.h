#pragma once
// Base of every skill definition, and the bonus and buff groupings whose values the Buff record reads.
// The behaviour of the kinds (checks, Apply) lives with the world, which knows entities.
#include <cstdint>
#include <string>

#include "content/content.h"
#include "content/definition.h"
#include "content/scaled_values.h"
#include "engine/core/math.h"

namespace dm {

class Entity;
class FieldReader;

class ScriptableSkill : public Definition {
public:
    using Family = ScriptableSkill;
    static constexpr const char* kFamilyName = "ScriptableSkill";
    static constexpr const char* kDuplicateExample = "NormalAttack";
    static constexpr const char* kKindLabel = "skill";
    static const Registry<ScriptableSkill>* dict();

    bool followupDefaultAttack = false;
    std::string toolTip;
    std::string image;
    std::string iconColor;  // "#RRGGBB" the icon is painted in; empty: the kind's default
    bool learnDefault = false;
    bool showCastBar = false;
    bool cancelCastIfTargetDied = false;
    DefinitionRef<ScriptableSkill> predecessor;
    int32_t predecessorLevel = 1;
    std::string requiredWeaponCategory;
    LinearInt requiredLevel;
    LinearLong requiredSkillExperience;
    int32_t maxLevel = 1;
    LinearInt manaCosts;
    LinearFloat castTime;
    LinearFloat cooldown;
    LinearFloat castRange;
    std::string castSound;

    virtual void Read(FieldReader& reader);

    virtual bool CheckSelf(Entity& caster, int32_t skillLevel) const = 0;
    // May correct the caster's target (heals and buffs fall back to the caster).
    virtual bool CheckTarget(Entity& caster) const = 0;
    virtual bool CheckDistance(Entity& caster, int32_t skillLevel, Vector3& destination) const = 0;
    // Server only.
    virtual void Apply(Entity& caster, int32_t skillLevel) const = 0;
    virtual void OnCastStarted(Entity&) const {}
    virtual void OnCastFinished(Entity&) const {}
    // Passive skills add their bonuses for as long as they are learned.
    virtual bool IsPassive() const { return false; }
    // The template with the base tokens filled and, with `showRequirements`, the requirement lines.
    virtual std::string ToolTip(int32_t level, bool showRequirements = false) const;
};

// Skills whose bonuses add to an entity's values: passives while learned, buffs while active.
class BonusSkill : public ScriptableSkill {
public:
    LinearInt bonusHealthMax;
    LinearInt bonusManaMax;
    LinearInt bonusDamage;
    LinearInt bonusDefense;
    LinearFloat bonusBlockChance;
    LinearFloat bonusCriticalChance;
    LinearFloat bonusHealthPercentPerSecond;
    LinearFloat bonusManaPercentPerSecond;
    LinearFloat bonusSpeed;

    void Read(FieldReader& reader) override;
};

class BuffSkill : public BonusSkill {
public:
    static constexpr const char* kKindLabel = "buff skill";

    LinearFloat buffTime{60, 0};
    std::string effect;  // BuffSkillEffect template, empty for none

    void Read(FieldReader& reader) override;
    // Shows the buff effect on `target`, named after the skill so that it follows that buff; nothing
    // where the kind has no effect (the kinds with one know its template).
    virtual void SpawnEffect(Entity& /*caster*/, Entity& /*target*/) const {}
};

}  // namespace dm
