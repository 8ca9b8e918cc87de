#pragma once
// The smallest concrete skill, buff and quest kinds: the database only needs definitions to name.
#include "content/scriptable_quest.h"
#include "content/scriptable_skill.h"
#include "support/inert_skills.h"

namespace dm::test {

// "DbTestSkill": a skill that is never cast here.
using DbTestSkill = InertSkill;

// "DbTestBuff": a buff with its bonuses, never cast here.
using DbTestBuff = InertBuffSkill;

// "DbTestQuest": never fulfilled.
class DbTestQuest : public ScriptableQuest {
public:
    bool IsFulfilled(const Player&, const Quest&) const override { return false; }
};

// The content families, the character class kind "Player" and these kinds.
void RegisterDatabaseTestKinds();

}  // namespace dm::test
