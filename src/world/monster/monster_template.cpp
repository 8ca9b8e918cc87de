/*
 * Reads and checks the authored values of a monster kind, then stamps out monsters from them.
 * RegisterMonsterKinds puts the kind in the table; Read fills the template's values and reports
 * those out of range; NewObject copies them into a fresh Monster. The copying checks nothing, so a
 * rule about a value belongs in Read.
 */
#include "world/monster/monster_template.h"

#include "content/field_reader.h"
#include "world/entity_template.h"

namespace dm {

namespace {

void ReadDropChance(FieldReader& r, ItemDropChance& d) {
    r.Read("item", d.item);
    if (!d.item.IsSet()) FailMissing(r, "item", "the name of the item that drops");
    r.Read("probability", d.probability);
    // Written as a negation so that NaN fails too: every comparison with NaN is false, and testing
    // for below 0 or above 1 would let it through.
    if (!(d.probability >= 0 && d.probability <= 1)) r.Fail("probability", "must lie from 0 to 1");
    r.Read("minAmountHolesForUpgrade", d.minAmountHolesForUpgrade);
    r.Read("maxAmountHolesForUpgrade", d.maxAmountHolesForUpgrade);
    if (d.minAmountHolesForUpgrade < 0) r.Fail("minAmountHolesForUpgrade", "must not be below 0");
    // The upper bound is exclusive: 8 is the most that still allows all 7 sockets.
    if (d.maxAmountHolesForUpgrade > kMaxUpgrade + 1)
        r.Fail("maxAmountHolesForUpgrade", "must not be above 8 (an item has at most 7 sockets)");
    // Equal bounds are allowed and fix the number: 2 and 2 always give 2 holes.
    if (d.maxAmountHolesForUpgrade < d.minAmountHolesForUpgrade)
        r.Fail("maxAmountHolesForUpgrade", "must not be below minAmountHolesForUpgrade");
}

// Takes a double so that float and 32-bit fields convert exactly. The 64-bit rewards are cast by
// the caller, which may round large values but keeps the sign.
void FailIfNegative(FieldReader& r, const char* key, double value) {
    if (value < 0) r.Fail(key, "must not be below 0");
}

}  // namespace

void MonsterTemplate::Read(FieldReader& r) {
    ObjectTemplate::Read(r);
    ReadEntityTemplateValues(r, values.entity);
    MonsterTemplateValues& v = values;
    r.Read("moveProbability", v.moveProbability);
    r.Read("moveDistance", v.moveDistance);
    r.Read("followDistance", v.followDistance);
    r.Read("attackToMoveRangeRatio", v.attackToMoveRangeRatio);
    r.Read("rewardExperience", v.rewardExperience);
    r.Read("rewardSkillExperience", v.rewardSkillExperience);
    r.Read("lootGoldMin", v.lootGoldMin);
    r.Read("lootGoldMax", v.lootGoldMax);
    r.ReadList<ItemDropChance>("dropChances", v.dropChances, ReadDropChance);
    r.Read("lootIndicator", v.lootIndicator);
    r.Read("deathTime", v.deathTime);
    r.Read("respawn", v.respawn);
    r.Read("respawnTime", v.respawnTime);
    r.Read("aggroRadius", v.aggroRadius);

    // The checks follow all the reads, so a rule over two fields, like the gold bounds, sees both
    // final values. moveProbability has no upper limit because it is a rate per second: 2 at a
    // frame of 0.02 s is a chance of 0.04.
    FailIfNegative(r, "moveProbability", v.moveProbability);
    FailIfNegative(r, "moveDistance", v.moveDistance);
    FailIfNegative(r, "followDistance", v.followDistance);
    FailIfNegative(r, "rewardExperience", static_cast<double>(v.rewardExperience));
    FailIfNegative(r, "rewardSkillExperience", static_cast<double>(v.rewardSkillExperience));
    FailIfNegative(r, "lootGoldMin", v.lootGoldMin);
    if (v.lootGoldMax < v.lootGoldMin) r.Fail("lootGoldMax", "must not be below lootGoldMin");
    FailIfNegative(r, "deathTime", v.deathTime);
    FailIfNegative(r, "respawnTime", v.respawnTime);
    // Zero is valid and means no aggro area is created.
    FailIfNegative(r, "aggroRadius", v.aggroRadius);
    CheckEntityTemplateValues(r, v.entity, v.entity.level, v.entity.level);
}

std::unique_ptr<WorldObject> MonsterTemplate::NewObject() const {
    auto monster = std::make_unique<Monster>();
    // The values must be in place before OnCreated runs, because it reads aggroRadius to build the
    // aggro area.
    monster->ApplyTemplate(values);
    return monster;
}

void RegisterMonsterKinds() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ObjectTemplate>();
    kinds.Add<ObjectTemplate, MonsterTemplate>(Monster::kClassName);
}

}  // namespace dm
