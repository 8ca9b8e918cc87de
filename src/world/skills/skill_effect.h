#pragma once
// Skill effects: the small world objects that show a skill at work (a flash on the target, a ring around
// the caster, a glow while a buff lasts, a flying arrow). The server creates them through SpawnEffect and
// destroys them under each kind's rule; clients display them while they observe them.
#include <limits>
#include <optional>
#include <string>

#include "engine/core/object_id.h"
#include "engine/scene/world_object.h"
#include "engine/sync/sync_state.h"

namespace dm {

class Entity;
class GameWorld;

class SkillEffect : public WorldObject {
public:
    // The name of its networked class.
    static constexpr char kClassName[] = "SkillEffect";
    // Synchronized field bits of this class level, in writing order.
    enum SyncBit { kTarget = 0, kCaster, kSkillEffectBits };
    // Every effect carries this tag unless its template gives another, so that the world finds them all.
    static constexpr const char* kTag = kClassName;

    SkillEffect() : WorldObject({}, kTag) {}

    // ---- data, in replication order ----
    SyncState sync;
    SyncVar<ObjectId> _target{sync, kTarget, kNoObject};
    SyncVar<ObjectId> _caster{sync, kCaster, kNoObject};
    // Seconds the template's particle system plays; none for an effect that lasts as long as its target.
    std::optional<float> particleLifetime;
    double spawnTime = 0;

    // Set once by SpawnEffect (or a client that receives the effect), before the effect's first frame.
    void AttachTo(GameWorld& world);
    bool HasWorld() const { return world_ != nullptr; }
    GameWorld& world() const { return *world_; }

    // The live entities the references name; nullptr when none or gone.
    Entity* target() const;
    Entity* caster() const;
    void SetTarget(const Entity* entity);
    void SetCaster(const Entity* entity);

protected:
    bool IsServer() const;
    double Now() const;
    // The particle system has played to its end.
    bool ParticlesFinished() const;
    // Server side: marks the effect for the world's destroy pass.
    void DestroyOnServer();

private:
    GameWorld* world_ = nullptr;
};

// A flash on one target: follows the centre of the target's hit volume every frame; the server removes
// it when the target is gone or its particles have finished.
class OneTimeTargetSkillEffect : public SkillEffect {
public:
    // The name of its template kind.
    static constexpr char kClassName[] = "OneTimeTargetSkillEffect";
    void Update(double dt) override;
};

// A burst where it was made (around an area caster); removed under the same rule, without moving.
class OneTimeAreaSkillEffect : public SkillEffect {
public:
    // The name of its template kind.
    static constexpr char kClassName[] = "OneTimeAreaSkillEffect";
    void Update(double dt) override;
};

// Shown on a target while a buff lasts. A buff refreshed before its end spawns a new effect; the old one
// sees the buff's remaining time grow and goes, so there is never more than one per buff.
class BuffSkillEffect : public SkillEffect {
public:
    // The name of its networked class and its template kind.
    static constexpr char kClassName[] = "BuffSkillEffect";
    enum BuffSyncBit { kBuffName = kSkillEffectBits, kBuffSkillEffectBits };

    float lastRemainingTime = std::numeric_limits<float>::infinity();
    SyncVar<std::string> buffName{sync, kBuffName, ""};

    void Update(double dt) override;
};

}  // namespace dm
