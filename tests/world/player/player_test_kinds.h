#pragma once
// Small kinds for the player tests: a hit with a real range check, a self heal that retargets its caster,
// passive and buff bonuses, armour with every equipment bonus, and a quest that counts kills. The
// content also knows the real pet item and pet template kinds.
#include <map>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/scriptable_item.h"
#include "content/scriptable_quest.h"
#include "content/scriptable_skill.h"
#include "world/entity.h"
#include "support/inert_skills.h"

namespace dm::test {

// Hits the target for the caster's damage plus `damage` when it stands within the cast range (closest
// distance); needs health, mana and a target the caster may attack ("TestStrike").
class TestStrike : public ScriptableSkill {
public:
    LinearInt damage{0, 0};
    void Read(FieldReader& r) override;
    bool CheckSelf(Entity& caster, int32_t level) const override;
    bool CheckTarget(Entity& caster) const override;
    bool CheckDistance(Entity& caster, int32_t level, Vector3& destination) const override;
    void Apply(Entity& caster, int32_t level) const override;
};

// Heals the caster; like the real heals, its target check makes the caster its own target ("TestMend").
class TestMend : public ScriptableSkill {
public:
    LinearInt heals{10, 0};
    void Read(FieldReader& r) override;
    bool CheckSelf(Entity& caster, int32_t level) const override;
    bool CheckTarget(Entity& caster) const override;
    bool CheckDistance(Entity&, int32_t, Vector3&) const override { return true; }
    void Apply(Entity& caster, int32_t level) const override;
};

// Bonuses while learned ("TestPassive").
using TestPassive = InertPassiveSkill;

// Bonuses while the buff lasts; the player-killer marks are made of it ("TestBuff").
using TestBuff = InertBuffSkill;

// Equipment with all six bonuses ("TestArmor").
class TestArmor : public ScriptableItem {
public:
    EquipmentBonuses bonuses;
    void Read(FieldReader& r) override;
    std::optional<EquipmentBonuses> Equipment() const override { return bonuses; }
};

// Counts every kill the player hears of in its progress; never fulfilled ("TestKillCounter").
class TestKillCounter : public ScriptableQuest {
public:
    void OnKilled(Player& player, int32_t questIndex, Entity& victim) const override;
    bool IsFulfilled(const Player&, const Quest&) const override { return false; }
};

// Content of in-memory files with the content families, the player template kind, the pet item and
// pet template kinds and these kinds.
std::shared_ptr<Content> PlayerTestContent(const std::map<std::string, std::string>& files);

}  // namespace dm::test
