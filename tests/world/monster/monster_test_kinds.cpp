/*
 * Gives the monster tests a skill and a prey whose behaviour is simple to predict, and the content
 * to load them from. The skill's checks are separate from its effect: Apply tests neither range,
 * health nor mana, so a caller has to run the three checks first. MonsterTestContent registers the
 * skill's kind before it builds the content, so the files can name it.
 */
#include "monster_test_kinds.h"

#include "content/content_families.h"
#include "content/field_reader.h"
#include "world/game_world.h"

namespace dm::test {

void TestRangedHit::Read(FieldReader& r) {
    ScriptableSkill::Read(r);
    r.Read("damage", damage);
}

bool TestRangedHit::CheckSelf(Entity& caster, int32_t level) const {
    return caster.health() > 0 && caster.mana() >= manaCosts.Get(level);
}

bool TestRangedHit::CheckTarget(Entity& caster) const {
    Entity* target = caster.target();
    return target && caster.CanAttack(*target);
}

bool TestRangedHit::CheckDistance(Entity& caster, int32_t level, Vector3& destination) const {
    Entity* target = caster.target();
    if (!target) return false;
    // Set before the range test, so the caller has a point to approach even when the answer is
    // false.
    destination = target->ClosestPointOnCollider(caster.position());
    return caster.ClosestDistance(*target) <= castRange.Get(level);
}

void TestRangedHit::Apply(Entity& caster, int32_t level) const {
    if (Entity* target = caster.target()) caster.DealDamageAt(*target, damage.Get(level));
}

std::string TestPrey::UpdateServer() {
    if (health() == 0) {
        // OnDeath is skipped once the state is dead, so later updates at health 0 do not repeat
        // it.
        if (state() != states::kDead) OnDeath();
        return states::kDead;
    }
    return states::kIdle;
}

void TestPrey::Warp(Vector3 destination) {
    agent.Warp(destination);
    // Takes the agent's position, which need not equal the destination; the physics pose comes
    // last because it reads the position set here.
    transform().SetPosition(agent.position());
    world().physics().SetPose(id(), position(), transform().rotation());
}

std::shared_ptr<Content> MonsterTestContent(const std::map<std::string, std::string>& files) {
    RegisterContentFamilies();
    Kinds().Add<ScriptableSkill, TestRangedHit>("TestRangedHit");
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : files) source->Add(path, text);
    return std::make_shared<Content>(source);
}

}  // namespace dm::test
