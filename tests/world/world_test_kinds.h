#pragma once
// Small kinds and a plain entity for the entity tests: just enough behaviour to drive the shared steps.
#include <map>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/scriptable_skill.h"
#include "world/entity.h"
#include "support/inert_skills.h"

namespace dm::test {

// Hits the target for the caster's damage plus `damage` ("TestDamageSkill"); checks health, mana and that
// the caster may attack its target.
class TestDamageSkill : public ScriptableSkill {
public:
    LinearInt damage{1, 0};
    void Read(FieldReader& r) override;
    bool CheckSelf(Entity& caster, int32_t level) const override;
    bool CheckTarget(Entity& caster) const override;
    bool CheckDistance(Entity&, int32_t, Vector3&) const override { return true; }
    void Apply(Entity& caster, int32_t level) const override;
};

// Bonuses while learned ("TestPassiveSkill").
using TestPassiveSkill = InertPassiveSkill;

// Bonuses while the buff lasts ("TestBuffSkill"); never cast in these tests.
using TestBuffSkill = InertBuffSkill;

// An entity with the smallest state machine that exercises the shared steps: dies, casts the requested
// skill, and otherwise idles. An unknown state goes through the invalid-state path.
class TestEntity : public Entity {
public:
    std::string UpdateServer() override;
    void UpdateClient() override {}
    void Warp(Vector3 destination) override { agent.Warp(destination); }
    void ResetMovement() override { agent.ResetPath(); }
};

// Registers the content families and these kinds.
void RegisterWorldTestKinds();

// Content of in-memory files ("skills/Fire.json" -> text), with the families and test kinds registered.
std::shared_ptr<Content> MemoryContent(const std::map<std::string, std::string>& files);

}  // namespace dm::test
