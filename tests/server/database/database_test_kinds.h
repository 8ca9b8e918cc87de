#pragma once
// The smallest concrete skill, buff and quest kinds: the database only needs definitions to name.
#include "content/scriptable_quest.h"
#include "content/scriptable_skill.h"

namespace dm::test {

// "DbTestSkill": a skill that is never cast here.
class DbTestSkill : public ScriptableSkill {
public:
    bool CheckSelf(Entity&, int32_t) const override { return false; }
    bool CheckTarget(Entity&) const override { return false; }
    bool CheckDistance(Entity&, int32_t, Vector3&) const override { return false; }
    void Apply(Entity&, int32_t) const override {}
};

// "DbTestBuff": a buff with its bonuses, never cast here.
class DbTestBuff : public BuffSkill {
public:
    bool CheckSelf(Entity&, int32_t) const override { return false; }
    bool CheckTarget(Entity&) const override { return false; }
    bool CheckDistance(Entity&, int32_t, Vector3&) const override { return false; }
    void Apply(Entity&, int32_t) const override {}
};

// "DbTestQuest": never fulfilled.
class DbTestQuest : public ScriptableQuest {
public:
    bool IsFulfilled(const Player&, const Quest&) const override { return false; }
};

// The content families, the character class kind "Player" and these kinds.
void RegisterDatabaseTestKinds();

}  // namespace dm::test
