#pragma once
// Skill kinds with no behaviour of their own, for tests that need a skill's data (its bonuses, its buff
// time) but never what a cast does. Each test program registers them under the kind names its fixture
// content uses.
#include <cstdint>

#include "content/scriptable_skill.h"

namespace dm::test {

// Passes every check and does nothing when applied.
class InertSkill : public ScriptableSkill {
public:
    bool CheckSelf(Entity&, int32_t) const override { return true; }
    bool CheckTarget(Entity&) const override { return true; }
    bool CheckDistance(Entity&, int32_t, Vector3&) const override { return true; }
    void Apply(Entity&, int32_t) const override {}
};

// Its bonuses count while learned; it can never be cast.
class InertPassiveSkill : public BonusSkill {
public:
    bool IsPassive() const override { return true; }
    bool CheckSelf(Entity&, int32_t) const override { return false; }
    bool CheckTarget(Entity&) const override { return false; }
    bool CheckDistance(Entity&, int32_t, Vector3&) const override { return false; }
    void Apply(Entity&, int32_t) const override {}
};

// Its bonuses count while the buff lasts; it passes every check and gives nothing when applied.
class InertBuffSkill : public BuffSkill {
public:
    bool CheckSelf(Entity&, int32_t) const override { return true; }
    bool CheckTarget(Entity&) const override { return true; }
    bool CheckDistance(Entity&, int32_t, Vector3&) const override { return true; }
    void Apply(Entity&, int32_t) const override {}
};

}  // namespace dm::test
