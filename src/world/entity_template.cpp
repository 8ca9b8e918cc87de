/*
 * Fills an entity template's authored values from a field reader and, as a separate step, checks
 * their ranges, because the check also needs the span of levels to test against.
 */
#include "world/entity_template.h"

#include "content/field_reader.h"
#include "content/value_limits.h"
#include "world/body_names.h"

namespace dm {

void ReadEntityTemplateValues(FieldReader& r, EntityTemplateValues& v) {
    r.Read("level", v.level);
    r.Read("healthMax", v.healthMax);
    r.Read("invincible", v.invincible);
    r.Read("health", v.health);
    r.Read("healthRecovery", v.healthRecovery);
    r.Read("healthRecoveryRate", v.healthRecoveryRate);
    r.Read("manaMax", v.manaMax);
    r.Read("mana", v.mana);
    r.Read("manaRecovery", v.manaRecovery);
    r.Read("manaRecoveryRate", v.manaRecoveryRate);
    r.Read("damage", v.damage);
    r.Read("defense", v.defense);
    r.Read("blockChance", v.blockChance);
    r.Read("criticalChance", v.criticalChance);
    r.Read("speed", v.speed);
    r.Read("damagePopupTemplate", v.damagePopupTemplate);
    r.Read("skillTemplates", v.skillTemplates);
    r.Read("gold", v.gold);
    r.Read("colliderRadius", v.colliderRadius);
    r.Read("colliderHeight", v.colliderHeight);
    r.Read("body", v.body);
    // An empty name passes, since clients then pick the body from the template's name. The message
    // spells out the accepted names by hand, so a body added to bodies::Known has to be added here
    // too.
    if (!v.body.empty() && !bodies::Known(v.body))
        r.Fail("body", "\"" + v.body + "\" is no body; one of humanoid, beast, skeleton, floating, brute, spider");
}

// Expects values that are already filled in. The linear ones are checked against firstLevel to
// lastLevel because a bonus per level can carry a good starting value out of range later.
void CheckEntityTemplateValues(FieldReader& r, const EntityTemplateValues& v, int32_t firstLevel, int32_t lastLevel) {
    RequireNotNegative(r, "healthMax", v.healthMax, firstLevel, lastLevel);
    RequireNotNegative(r, "manaMax", v.manaMax, firstLevel, lastLevel);
    RequireFraction(r, "blockChance", v.blockChance, firstLevel, lastLevel);
    RequireFraction(r, "criticalChance", v.criticalChance, firstLevel, lastLevel);
    RequireNotNegative(r, "speed", v.speed, firstLevel, lastLevel);
    // Gold is a plain number that does not scale, so it takes no level range.
    RequireAtLeast(r, "gold", v.gold, 0);
}

}  // namespace dm
