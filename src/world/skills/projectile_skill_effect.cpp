/*
 * Flies a projectile to its target and lets the server settle the outcome. OnBegin only sets the
 * starting pose on a client, while FixedUpdate moves the projectile wherever it runs and leaves
 * damage and removal to the server. Both entities are looked up again at each step, since either
 * may vanish in flight.
 */
#include "world/skills/projectile_skill_effect.h"

#include "world/entity.h"
#include "world/game_world.h"

namespace dm {
namespace {
void Face(Transform& transform, Vector3 goal) {
    Vector3 direction = goal - transform.position();
    // A zero vector gives no direction to look along, so the last rotation is kept on arrival.
    if (direction.SqrMagnitude() > 0) transform.SetRotation(Quaternion::LookRotation(direction));
}
}  // namespace

void ProjectileSkillEffect::OnBegin() {
    if (!HasWorld() || !world().IsClient()) return;
    Entity* from = caster();
    Entity* to = target();
    if (!from || !to) return;
    transform().SetPosition(from->effectMount());
    Face(transform(), to->ColliderBounds().center);
    if (onSetInitialPosition) onSetInitialPosition(*this);
}

void ProjectileSkillEffect::FixedUpdate(double dt) {
    if (!HasWorld()) return;
    Entity* to = target();
    Entity* from = caster();
    if (!to || !from) {
        DestroyOnServer();
        return;
    }
    Vector3 goal = to->ColliderBounds().center;
    transform().SetPosition(MoveTowards(transform().position(), goal, speed * static_cast<float>(dt)));
    Face(transform(), goal);
    // Exact equality relies on MoveTowards returning the goal itself once it lies within one step,
    // 0.7 units at speed 35 and a dt of 0.02.
    if (!IsServer() || transform().position() != goal) return;
    if (to->health() > 0) from->DealDamageAt(*to, from->damage() + damage, stunChance, stunTime);
    DestroyOnServer();
}

}  // namespace dm
