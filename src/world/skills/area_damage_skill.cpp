#include "world/skills/area_damage_skill.h"

#include "content/field_reader.h"
#include "world/entity.h"
#include "world/skills/area_query.h"
#include "world/skills/entity_classes.h"
#include "world/skills/spawn_effect.h"

namespace dm {

void AreaDamageSkill::Read(FieldReader& r) {
    DamageSkill::Read(r);
    r.Read("effect", effect);
}

bool AreaDamageSkill::CheckTarget(Entity& caster) const {
    Entity* target = caster.target();
    // Damage ignores the target, but a player's casting state can cancel a skill whose target is
    // missing or dead.
    if (!target || target->health() <= 0) caster.SetTarget(&caster);
    return true;
}

bool AreaDamageSkill::CheckDistance(Entity& caster, int32_t, Vector3& destination) const {
    destination = caster.position();
    return true;
}

bool AreaDamageSkill::Hurts(const Entity& caster, const Entity& victim) {
    // Hidden entities are out of the fight for everyone (a monster waiting for its respawn). A player's
    // area hurts monsters only: it is no way to start a fight with a bystander.
    if (victim.IsHidden() || (caster.AsPlayer() && !IsMonster(victim))) return false;
    return caster.CanAttack(victim);  // last: its mesh ray is the dear part
}

void AreaDamageSkill::Apply(Entity& caster, int32_t level) const {
    for (Entity* victim : LivingEntitiesInSphere(caster.world(), caster.position(), castRange.Get(level))) {
        if (!Hurts(caster, *victim)) continue;
        Hit(caster, *victim, level);
        if (const auto* e = effect.Get())
            SpawnEffect<OneTimeAreaSkillEffect>(caster.world(), *e, caster.position(), {}, caster, &caster);
    }
}

}  // namespace dm
