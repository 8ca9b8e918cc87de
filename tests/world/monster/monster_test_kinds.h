#pragma once
// Small kinds for the monster tests: a ranged hit whose distance check is real, prey that idles, and a
// monster that hunts that prey.
#include <map>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/scriptable_skill.h"
#include "world/entity.h"
#include "world/monster/monster.h"

namespace dm::test {

// Hits the target for `damage` when it stands within the cast range (closest distance); needs health,
// mana and a target the caster may attack ("TestRangedHit").
class TestRangedHit : public ScriptableSkill {
public:
    LinearInt damage{1, 0};
    void Read(FieldReader& r) override;
    bool CheckSelf(Entity& caster, int32_t level) const override;
    bool CheckTarget(Entity& caster) const override;
    bool CheckDistance(Entity& caster, int32_t level, Vector3& destination) const override;
    void Apply(Entity& caster, int32_t level) const override;
};

// Something a monster hunts: stands, dies when its health is 0, and otherwise idles.
class TestPrey : public Entity {
public:
    std::string UpdateServer() override;
    void UpdateClient() override {}
    void Warp(Vector3 destination) override;
    void ResetMovement() override { agent.ResetPath(); }
};

// Something a monster does not hunt.
class TestBystander : public TestPrey {};

// A monster whose prey is TestPrey (but not TestBystander).
class TestMonster : public Monster {
protected:
    bool IsPrey(const Entity& other) const override {
        return dynamic_cast<const TestPrey*>(&other) && !dynamic_cast<const TestBystander*>(&other);
    }
};

// Content of in-memory files with the content families and these kinds registered.
std::shared_ptr<Content> MonsterTestContent(const std::map<std::string, std::string>& files);

}  // namespace dm::test
