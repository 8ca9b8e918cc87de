/*
 * Supplies a damage skill and a minimal entity state machine for tests, plus content built from
 * in-memory text. A cast spans several updates: idle checks the requested skill and starts it,
 * casting waits out the timer and finishes it, and `currentSkill` carries the request between
 * them.
 */
#include "world_test_kinds.h"

#include "content/content_families.h"
#include "content/field_reader.h"

namespace dm::test {

void TestDamageSkill::Read(FieldReader& r) {
    ScriptableSkill::Read(r);
    r.Read("damage", damage);
}

bool TestDamageSkill::CheckSelf(Entity& caster, int32_t level) const {
    return caster.health() > 0 && caster.mana() >= manaCosts.Get(level);
}

bool TestDamageSkill::CheckTarget(Entity& caster) const {
    Entity* target = caster.target();
    return target && caster.CanAttack(*target);
}

void TestDamageSkill::Apply(Entity& caster, int32_t level) const {
    // Without a target this does nothing, so `CheckTarget` need not have run first.
    if (Entity* target = caster.target()) caster.DealDamageAt(*target, caster.damage() + damage.Get(level));
}

std::string TestEntity::UpdateServer() {
    const std::string& s = state();
    if (s == states::kIdle || s == states::kMoving) {
        // Health is tested only while idle or moving; an entity reaching 0 mid-cast finishes the
        // cast, then dies on the following update.
        if (health() == 0) {
            OnDeath();
            return states::kDead;
        }
        if (skills.ValidIndex(currentSkill)) {
            Skill skill = skills[currentSkill];
            if (CastCheckSelf(skill) && CastCheckTarget(skill)) {
                StartCastSkill(skill);
                return states::kCasting;
            }
            // Drops a request that failed its checks, so it isn't retried every update.
            currentSkill = -1;
        }
        return states::kIdle;
    }
    if (s == states::kCasting) {
        // Relies on the index validated when the cast began, which stays set until the cast
        // finishes.
        Skill skill = skills[currentSkill];
        if (skill.CastTimeRemaining(Now()) > 0) return states::kCasting;
        FinishCastSkill(skill);
        currentSkill = -1;
        return states::kIdle;
    }
    if (s == states::kDead) return states::kDead;
    return InvalidState(s);
}

void RegisterWorldTestKinds() {
    RegisterContentFamilies();
    Kinds().Add<ScriptableSkill, TestDamageSkill>("TestDamageSkill");
    Kinds().Add<ScriptableSkill, TestPassiveSkill>("TestPassiveSkill");
    Kinds().Add<ScriptableSkill, TestBuffSkill>("TestBuffSkill");
}

std::shared_ptr<Content> MemoryContent(const std::map<std::string, std::string>& files) {
    // Kinds are registered before the content object exists, on every call.
    RegisterWorldTestKinds();
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : files) source->Add(path, text);
    return std::make_shared<Content>(source);
}

}  // namespace dm::test
