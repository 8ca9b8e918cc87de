#pragma once
// A projectile: flies from the caster towards the middle of its target's hit volume at the fixed physics
// step and hits on arrival with the caster's damage at that moment plus its own. It falls without a hit
// when the target or the caster is gone, and hits nothing when the target died on the way.
#include <cstdint>
#include <functional>

#include "world/skills/skill_effect.h"

namespace dm {

class ProjectileSkillEffect : public SkillEffect {
public:
    // The name of its template kind.
    static constexpr char kClassName[] = "ProjectileSkillEffect";
    float speed = 35;  // units per second
    int32_t damage = 1;
    float stunChance = 0;
    float stunTime = 0;
    // Presentation run on a client once the projectile is placed at the caster's effect mount (a trail
    // starting, a sound); empty when the client has nothing to show.
    std::function<void(ProjectileSkillEffect&)> onSetInitialPosition;

    // On a client: starts at the caster's effect mount, facing the target.
    void OnBegin() override;
    void FixedUpdate(double dt) override;
};

}  // namespace dm
