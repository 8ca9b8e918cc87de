#pragma once
// Small concrete kinds for the content tests, registered beside the real families, and a fixture that
// makes a set of in-memory files the current content. The real item, skill and quest kinds live in
// higher layers; these have just enough behaviour to exercise the records and the tooltips.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/content.h"
#include "content/scriptable_item.h"
#include "content/scriptable_quest.h"
#include "content/scriptable_skill.h"
#include "support/inert_skills.h"

namespace dm::test {

// An item that summons a creature with `summonHealth` health ("TestSummonItem").
class TestSummonItem : public ScriptableItem {
public:
    int32_t summonHealth = 0;
    void Read(FieldReader& r) override;
    std::optional<int32_t> SummonedHealthMax() const override { return summonHealth; }
};

// Equipment with bonuses and a kind token {CATEGORY} ("TestEquipmentItem").
class TestEquipmentItem : public ScriptableItem {
public:
    int32_t damageBonus = 0;
    int32_t defenseBonus = 0;
    std::string category;
    void Read(FieldReader& r) override;
    std::string ToolTip() const override;
    std::optional<EquipmentBonuses> Equipment() const override { return EquipmentBonuses{damageBonus, defenseBonus}; }
};

// An item that names a buff skill ("TestScrollItem"), for references that must be of a narrower kind.
class TestScrollItem : public ScriptableItem {
public:
    DefinitionRef<BuffSkill> buff;
    void Read(FieldReader& r) override;
};

// A skill without behaviour ("TestSkill").
using TestSkill = InertSkill;

// A buff skill without behaviour ("TestBuffSkill").
using TestBuffSkill = InertBuffSkill;

// A quest fulfilled once its progress reaches `requiredProgress`, with the kind token {REQUIRED}
// ("TestQuest"). It never looks at the player.
class TestQuest : public ScriptableQuest {
public:
    int32_t requiredProgress = 1;
    void Read(FieldReader& r) override;
    bool IsFulfilled(const Player&, const Quest& quest) const override;
    std::string ToolTip(const Player& player, const Quest& quest) const override;
};

// Registers the families and the test kinds (again is harmless).
void RegisterTestKinds();

// Quest operations take a player, which this layer only passes through to the kinds; the test kinds never
// use it, so this reference to storage without a player stands in for one.
Player& StandInPlayer();

// While alive, the test "ToolTip_" hook of `className` ("Item", "Skill", "Buff" or "Quest") appends
// `text` to the tooltip it is given. The hooks are registered once for the process and do nothing otherwise.
class ScopedToolTipHook {
public:
    ScopedToolTipHook(std::string className, std::string text);
    ~ScopedToolTipHook();
    ScopedToolTipHook(const ScopedToolTipHook&) = delete;
    ScopedToolTipHook& operator=(const ScopedToolTipHook&) = delete;

private:
    std::string className_;
};

// Makes in-memory files the current content for the length of a test.
class ContentTest : public testing::Test {
protected:
    void SetUp() override { RegisterTestKinds(); }
    void TearDown() override;
    // Replaces the current content with these files ({path, JSON text}).
    void UseContent(const std::vector<std::pair<std::string, std::string>>& files);
};

}  // namespace dm::test
