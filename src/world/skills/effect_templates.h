#pragma once
// Templates of the skill effects, kinds of the object template family ("ProjectileSkillEffect", ...).
// Skills name them in their "effect" and "projectile" fields.
#include <memory>
#include <optional>

#include "content/object_template.h"

namespace dm {

class SkillEffect;

// The values every effect template has.
class SkillEffectTemplate : public ObjectTemplate {
public:
    static constexpr const char* kKindLabel = "skill effect template";

    // Seconds its particle system plays; absent when the effect lasts as long as its target.
    std::optional<float> particleLifetime;

    void Read(FieldReader& reader) override;
    bool IsNetworked() const override { return true; }

protected:
    // The shared values on a new effect of the kind.
    void Prepare(SkillEffect& effect) const;
};

class OneTimeTargetSkillEffectTemplate : public SkillEffectTemplate {
public:
    static constexpr const char* kKindLabel = "target skill effect template";

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

class OneTimeAreaSkillEffectTemplate : public SkillEffectTemplate {
public:
    static constexpr const char* kKindLabel = "area skill effect template";

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

class BuffSkillEffectTemplate : public SkillEffectTemplate {
public:
    static constexpr const char* kKindLabel = "buff skill effect template";

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

class ProjectileSkillEffectTemplate : public SkillEffectTemplate {
public:
    static constexpr const char* kKindLabel = "projectile skill effect template";

    float speed = 35;  // units per second

    void Read(FieldReader& reader) override;

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

}  // namespace dm
