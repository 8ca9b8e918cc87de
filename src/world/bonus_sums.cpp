/*
 * Adds up what an entity's learned passive skills and its buffs give to its combat values, in two
 * separate totals, and keeps the result for later reads. BonusCache::Get compares the revisions of
 * both lists and the content generation with those of its last sum, and walks the lists again when
 * one of them differs.
 */
#include "world/bonus_sums.h"

#include "content/content.h"
#include "world/player/player_numbers.h"

namespace dm {

namespace {

using player_numbers::WrapAdd;

void AddBonuses(BonusTotals& t, const BonusSkill& d, int32_t level) {
    t.healthMax = WrapAdd(t.healthMax, d.bonusHealthMax.Get(level));
    t.manaMax = WrapAdd(t.manaMax, d.bonusManaMax.Get(level));
    t.damage = WrapAdd(t.damage, d.bonusDamage.Get(level));
    t.defense = WrapAdd(t.defense, d.bonusDefense.Get(level));
    t.blockChance += d.bonusBlockChance.Get(level);
    t.criticalChance += d.bonusCriticalChance.Get(level);
    t.healthPercentPerSecond += d.bonusHealthPercentPerSecond.Get(level);
    t.manaPercentPerSecond += d.bonusManaPercentPerSecond.Get(level);
    t.speed += d.bonusSpeed.Get(level);
}

}  // namespace

BonusSums SumBonuses(const SyncList<Skill>& skills, const SyncList<Buff>& buffs) {
    BonusSums sums;
    for (const Skill& skill : skills) {
        if (skill.level <= 0) continue;
        const ScriptableSkill* data = skill.FindData();
        // The cast is unchecked: it relies on every definition that reports IsPassive() deriving
        // from BonusSkill.
        if (data && data->IsPassive()) AddBonuses(sums.passive, static_cast<const BonusSkill&>(*data), skill.level);
    }
    for (const Buff& buff : buffs)
        if (const BuffSkill* data = buff.FindData()) AddBonuses(sums.buff, *data, buff.level);
    return sums;
}

const BonusSums& BonusCache::Get(const SyncList<Skill>& skills, const SyncList<Buff>& buffs) const {
    // The content counts as well, because new definitions can change the bonuses while both lists
    // stay as they were.
    const uint64_t generation = ContentGeneration();
    if (generation != contentGeneration_ || skills.Revision() != skillsRevision_ ||
        buffs.Revision() != buffsRevision_) {
        sums_ = SumBonuses(skills, buffs);
        skillsRevision_ = skills.Revision();
        buffsRevision_ = buffs.Revision();
        contentGeneration_ = generation;
    }
    return sums_;
}

}  // namespace dm
