#pragma once
// The bonuses an entity's passive skills and buffs add to its combat values, summed once per change of
// its lists instead of on every read: health is read on every hit, check and recovery tick.
#include <cstdint>

#include "content/skill_records.h"
#include "engine/sync/sync_state.h"

namespace dm {

struct BonusTotals {
    int32_t healthMax = 0;
    int32_t manaMax = 0;
    int32_t damage = 0;
    int32_t defense = 0;
    float blockChance = 0;
    float criticalChance = 0;
    float healthPercentPerSecond = 0;
    float manaPercentPerSecond = 0;
    float speed = 0;
};

struct BonusSums {
    BonusTotals passive;  // learned passive skills (level above 0)
    BonusTotals buff;     // every record in the buff list, expired or not
};

// Sums in list order, integers wrapping like the authored arithmetic. A record whose definition is gone
// from the content adds nothing.
BonusSums SumBonuses(const SyncList<Skill>& skills, const SyncList<Buff>& buffs);

// The sums of one entity, recomputed when either list or the content changed since the last read.
class BonusCache {
public:
    const BonusSums& Get(const SyncList<Skill>& skills, const SyncList<Buff>& buffs) const;

private:
    mutable BonusSums sums_;
    mutable uint64_t skillsRevision_ = 0, buffsRevision_ = 0, contentGeneration_ = 0;  // generation 0: never read
};

}  // namespace dm
