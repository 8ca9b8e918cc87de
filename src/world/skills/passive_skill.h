#pragma once
// PassiveSkill: never cast; its bonuses count for as long as it is learned.
#include <string>

#include "content/scriptable_skill.h"

namespace dm {

class PassiveSkill : public BonusSkill {
public:
    bool IsPassive() const override { return true; }
    bool CheckSelf(Entity& caster, int32_t skillLevel) const override;
    // Plays the cast sound on clients.
    void OnCastFinished(Entity& caster) const override;
    bool CheckTarget(Entity&) const override { return false; }
    // `destination` is the caster's position; false.
    bool CheckDistance(Entity& caster, int32_t skillLevel, Vector3& destination) const override;
    void Apply(Entity&, int32_t) const override {}
    // The base tokens, then the bonus tokens.
    std::string ToolTip(int32_t level, bool showRequirements = false) const override;
};

}  // namespace dm
