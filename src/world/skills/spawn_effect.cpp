#include "world/skills/spawn_effect.h"

#include "engine/core/log.h"
#include "world/entity.h"
#include "world/game_world.h"
#include "world/skills/effect_templates.h"

namespace dm {

SkillEffect* SpawnSkillEffect(GameWorld& world, const SkillEffectTemplate& effectTemplate, Vector3 position,
                              Quaternion rotation, const Entity& caster, const Entity* target,
                              const std::function<bool(SkillEffect&)>& setUp) {
    if (!world.IsServer()) return nullptr;
    WorldObject* object = world.objects().Instantiate(effectTemplate, position, rotation);
    auto* effect = dynamic_cast<SkillEffect*>(object);
    if (effect) {
        effect->AttachTo(world);
        effect->SetCaster(&caster);
        effect->SetTarget(target);
    }
    if (!effect || !setUp(*effect)) {
        log::Error("skill effect template {} ({}) made no effect of the kind its skill needs", effectTemplate.Name(),
                   effectTemplate.Kind());
        if (object) world.objects().Destroy(object->id());
        return nullptr;
    }
    // Spawning for the observing clients joins here with the networking of world objects: every effect
    // passes this point fully set up.
    return effect;
}

}  // namespace dm
