#pragma once
// What the two buff kinds share: giving the buff with its effect, and the tooltip.
#include <cstdint>
#include <string>

namespace dm {

class BuffSkill;
class BuffSkillEffectTemplate;
class Entity;
class FieldReader;
template <typename T>
class DefinitionRef;

// Reads the skill's "effect" as a reference to a buff effect template (BuffSkill keeps the name only).
void ReadBuffEffect(FieldReader& reader, DefinitionRef<BuffSkillEffectTemplate>& effect);

// Adds the buff at `level` to `target`, or refreshes the one of the same name, then shows the buff
// effect on it (named after the skill, so that it follows that buff).
void GiveBuff(const BuffSkill& skill, const DefinitionRef<BuffSkillEffectTemplate>& effect, Entity& caster,
              Entity& target, int32_t level);

// The buff effect of `skill` on `target`, named after the skill; nothing without a template.
void SpawnBuffEffect(const BuffSkill& skill, const DefinitionRef<BuffSkillEffectTemplate>& effect, Entity& caster,
                     Entity& target);

// The base tokens, the bonus tokens, then {BUFFTIME}.
std::string BuffToolTip(const BuffSkill& skill, int32_t level, bool showRequirements);

}  // namespace dm
