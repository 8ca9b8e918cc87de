/*
 * Supplies the skills, armour and quest that the player tests name in their in-memory content
 * files. Each kind reads its own fields after those of its base class, and the check and apply
 * methods then work on the caster and its current target. PlayerTestContent registers the kinds
 * and wraps the files in a Content.
 */
#include "player_test_kinds.h"

#include "content/content_families.h"
#include "content/field_reader.h"
#include "world/character_template.h"
#include "world/items/summonable_item.h"
#include "world/pet/pet_templates.h"
#include "world/player/player.h"

namespace dm::test {

void TestStrike::Read(FieldReader& r) {
    ScriptableSkill::Read(r);
    r.Read("damage", damage);
}

bool TestStrike::CheckSelf(Entity& caster, int32_t level) const {
    return caster.health() > 0 && caster.mana() >= manaCosts.Get(level);
}

bool TestStrike::CheckTarget(Entity& caster) const {
    Entity* target = caster.target();
    return target && caster.CanAttack(*target);
}

// The range is inclusive and measured between the closest points. Without a target, destination is
// left unwritten.
bool TestStrike::CheckDistance(Entity& caster, int32_t level, Vector3& destination) const {
    Entity* target = caster.target();
    if (!target) return false;
    destination = target->ClosestPointOnCollider(caster.position());
    return caster.ClosestDistance(*target) <= castRange.Get(level);
}

void TestStrike::Apply(Entity& caster, int32_t level) const {
    // The target is looked up again, since it may be gone by now. A damage of 1 plus a skill value
    // of 5 deals 6.
    if (Entity* target = caster.target()) caster.DealDamageAt(*target, caster.damage() + damage.Get(level));
}

void TestMend::Read(FieldReader& r) {
    ScriptableSkill::Read(r);
    r.Read("heals", heals);
}

bool TestMend::CheckSelf(Entity& caster, int32_t level) const {
    return caster.health() > 0 && caster.mana() >= manaCosts.Get(level);
}

bool TestMend::CheckTarget(Entity& caster) const {
    // A check with a side effect: the caster loses its former target here, so the caller must have
    // saved it beforehand.
    caster.SetTarget(&caster);
    return true;
}

void TestMend::Apply(Entity& caster, int32_t level) const { caster.SetHealth(caster.health() + heals.Get(level)); }

void TestArmor::Read(FieldReader& r) {
    ScriptableItem::Read(r);
    r.Read("healthBonus", bonuses.healthBonus);
    r.Read("manaBonus", bonuses.manaBonus);
    r.Read("damageBonus", bonuses.damageBonus);
    r.Read("defenseBonus", bonuses.defenseBonus);
    r.Read("blockChanceBonus", bonuses.blockChanceBonus);
    r.Read("criticalChanceBonus", bonuses.criticalChanceBonus);
}

void TestKillCounter::OnKilled(Player& player, int32_t questIndex, Entity&) const {
    // Changes a copy and stores it with Set, so that the list learns of the change.
    Quest quest = player.quests[questIndex];
    quest.progress += 1;
    player.quests.Set(questIndex, quest);
}

std::shared_ptr<Content> PlayerTestContent(const std::map<std::string, std::string>& files) {
    RegisterContentFamilies();
    RegisterPlayerKinds();
    // A reference to the shared table, not a copy: kinds added here are not tied to the Content
    // returned below.
    KindTable& kinds = Kinds();
    kinds.Add<ScriptableSkill, TestStrike>("TestStrike");
    kinds.Add<ScriptableSkill, TestMend>("TestMend");
    kinds.Add<ScriptableSkill, TestPassive>("TestPassive");
    kinds.Add<ScriptableSkill, TestBuff>("TestBuff");
    kinds.Add<ScriptableItem, TestArmor>("TestArmor");
    kinds.Add<ScriptableItem, PetItem>("PetItem");
    RegisterPetKinds();
    kinds.Add<ScriptableQuest, TestKillCounter>("TestKillCounter");
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : files) source->Add(path, text);
    return std::make_shared<Content>(source);
}

}  // namespace dm::test
