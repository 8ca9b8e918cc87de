#pragma once
// Kill quests: progress counts the kills of one kind of monster, by the victim's name, up to the amount.
#include <cstdint>
#include <string>

#include "content/scriptable_quest.h"
#include "world/monster/monster_template.h"

namespace dm {

class KillQuest : public ScriptableQuest {
public:
    static constexpr const char* kKindLabel = "kill quest";

    DefinitionRef<MonsterTemplate> killTarget;
    int32_t killAmount = 1;

    // "killTarget", "killAmount" (at least 1).
    void Read(FieldReader& reader) override;
    void OnKilled(Player& player, int32_t questIndex, Entity& victim) const override;
    bool IsFulfilled(const Player& player, const Quest& quest) const override;
    // {KILLTARGET}, {KILLAMOUNT}, {KILLED}.
    std::string ToolTip(const Player& player, const Quest& quest) const override;

protected:
    // The kills that count, and how many of them at most.
    virtual const DefinitionRef<MonsterTemplate>& CountedTarget() const { return killTarget; }
    virtual int32_t CountedAmount() const { return killAmount; }
};

// Two targets with an amount each. Only kills of killTarget1 count, capped at the sum of both amounts,
// and the quest is fulfilled at the inherited killAmount: the content check therefore refuses a
// killAmount that the cap never reaches.
class MultiKillQuest : public KillQuest {
public:
    static constexpr const char* kKindLabel = "multi-kill quest";

    DefinitionRef<MonsterTemplate> killTarget1;
    int32_t killAmount1 = 1;
    DefinitionRef<MonsterTemplate> killTarget2;
    int32_t killAmount2 = 0;

    // KillQuest's fields, then "killTarget1", "killAmount1", "killTarget2", "killAmount2".
    void Read(FieldReader& reader) override;

protected:
    const DefinitionRef<MonsterTemplate>& CountedTarget() const override { return killTarget1; }
    int32_t CountedAmount() const override;
};

}  // namespace dm
