#pragma once
// Every skill effect the game makes comes through here: the object is made from its template at the
// given pose, attached to the world with its caster and target, given its kind's own values, and then
// spawned for the clients that observe it. Server only; elsewhere nothing is made.
#include <functional>

#include "engine/core/math.h"
#include "world/skills/skill_effect.h"

namespace dm {

class Entity;
class GameWorld;
class SkillEffectTemplate;

// `setUp` fills the kind's own fields; it returns false when the object is not of the kind the caller
// asked for, and then the object is removed again. nullptr (logged) when nothing was spawned.
SkillEffect* SpawnSkillEffect(GameWorld& world, const SkillEffectTemplate& effectTemplate, Vector3 position,
                              Quaternion rotation, const Entity& caster, const Entity* target,
                              const std::function<bool(SkillEffect&)>& setUp);

// The same for an effect of the kind `Effect`.
template <typename Effect>
Effect* SpawnEffect(GameWorld& world, const SkillEffectTemplate& effectTemplate, Vector3 position, Quaternion rotation,
                    const Entity& caster, const Entity* target, const std::function<void(Effect&)>& setUp = {}) {
    Effect* made = nullptr;
    SpawnSkillEffect(world, effectTemplate, position, rotation, caster, target, [&](SkillEffect& effect) {
        made = dynamic_cast<Effect*>(&effect);
        if (made && setUp) setUp(*made);
        return made != nullptr;
    });
    return made;
}

}  // namespace dm
