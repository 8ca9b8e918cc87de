/*
 * Loads effect template fields from content and makes a new effect object from a template. Each
 * NewObject builds the matching effect class and lets Prepare copy the shared lifetime onto it, so
 * a live effect holds its own value. Caster, target and world are still unset at that point;
 * SpawnSkillEffect fills them in after instantiation.
 */
#include "world/skills/effect_templates.h"

#include <cmath>

#include "content/field_reader.h"
#include "world/skills/projectile_skill_effect.h"
#include "world/skills/skill_effect.h"

namespace dm {

void SkillEffectTemplate::Read(FieldReader& r) {
    ObjectTemplate::Read(r);
    // An absent field leaves the optional empty, so ParticlesFinished stays false for the effect.
    // A written 0 is different: it is a real lifetime, over at the first check.
    if (!r.Has("particleLifetime")) return;
    float seconds = 0;
    r.Read("particleLifetime", seconds);
    if (seconds >= 0 && std::isfinite(seconds))
        particleLifetime = seconds;
    else
        r.Fail("particleLifetime", "must be a number of seconds, 0 or more");
}

void SkillEffectTemplate::Prepare(SkillEffect& effect) const { effect.particleLifetime = particleLifetime; }

std::unique_ptr<WorldObject> OneTimeTargetSkillEffectTemplate::NewObject() const {
    auto effect = std::make_unique<OneTimeTargetSkillEffect>();
    Prepare(*effect);
    return effect;
}

std::unique_ptr<WorldObject> OneTimeAreaSkillEffectTemplate::NewObject() const {
    auto effect = std::make_unique<OneTimeAreaSkillEffect>();
    Prepare(*effect);
    return effect;
}

std::unique_ptr<WorldObject> BuffSkillEffectTemplate::NewObject() const {
    auto effect = std::make_unique<BuffSkillEffect>();
    Prepare(*effect);
    return effect;
}

void ProjectileSkillEffectTemplate::Read(FieldReader& r) {
    SkillEffectTemplate::Read(r);
    r.Read("speed", speed);
    // The negated comparison also rejects NaN, for which every ordering test is false.
    if (!(speed > 0) || !std::isfinite(speed)) {
        r.Fail("speed", "must be above 0 units per second");
        speed = 35;
    }
}

std::unique_ptr<WorldObject> ProjectileSkillEffectTemplate::NewObject() const {
    auto effect = std::make_unique<ProjectileSkillEffect>();
    Prepare(*effect);
    effect->speed = speed;
    return effect;
}

}  // namespace dm
