/*
 * Resolves an effect's caster and target and decides at each update whether the effect stays.
 * References are kept as ids and looked up on every call, so a removed entity reads as nullptr
 * rather than a dangling pointer. AttachTo has to come first: without a world the lookups give
 * nullptr and the updates return at once.
 */
#include "world/skills/skill_effect.h"

#include "world/entity.h"
#include "world/game_world.h"

namespace dm {

void SkillEffect::AttachTo(GameWorld& world) {
    world_ = &world;
    spawnTime = world.Now();
}

Entity* SkillEffect::target() const { return world_ ? world_->FindEntity(_target.get()) : nullptr; }
Entity* SkillEffect::caster() const { return world_ ? world_->FindEntity(_caster.get()) : nullptr; }
void SkillEffect::SetTarget(const Entity* entity) { _target = entity ? entity->id() : kNoObject; }
void SkillEffect::SetCaster(const Entity* entity) { _caster = entity ? entity->id() : kNoObject; }

bool SkillEffect::IsServer() const { return world_ && world_->IsServer(); }
double SkillEffect::Now() const { return world_ ? world_->Now() : 0.0; }

bool SkillEffect::ParticlesFinished() const { return particleLifetime && Now() >= spawnTime + *particleLifetime; }

void SkillEffect::DestroyOnServer() {
    if (IsServer()) world_->objects().Destroy(id());
}

void OneTimeTargetSkillEffect::Update(double) {
    if (!HasWorld()) return;
    Entity* t = target();
    if (t) transform().SetPosition(t->ColliderBounds().center);
    if (!t || ParticlesFinished()) DestroyOnServer();
}

void OneTimeAreaSkillEffect::Update(double) {
    if (!HasWorld()) return;
    // A target is required although the effect does not follow it; spawned with none, it goes at
    // its first update on the server.
    if (!target() || ParticlesFinished()) DestroyOnServer();
}

void BuffSkillEffect::Update(double) {
    if (!HasWorld()) return;
    if (Entity* t = target()) {
        int32_t index = t->GetBuffIndexByName(buffName);
        if (index != -1) {
            float remaining = t->buffs[index].BuffTimeRemaining(Now());
            // The infinite start value lets the first update pass. After 5.0, a remaining 4.9
            // keeps the effect, while a refresh to 10.0 is larger and falls through to the removal
            // below.
            if (lastRemainingTime >= remaining) {
                transform().SetPosition(t->ColliderBounds().center);
                lastRemainingTime = remaining;
                return;
            }
        }
    }
    DestroyOnServer();
}

}  // namespace dm
