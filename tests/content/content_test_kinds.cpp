/*
 * Reads the extra fields of the test kinds, fills in their tooltip tokens and registers them
 * beside the real families, then manages the current content for each test. Tooltip hooks are
 * registered once per process and capture nothing; they look up their text in a shared map when
 * called. A ScopedToolTipHook therefore only adds and removes a map entry. RegisterTestKinds has
 * to run before files that name these kinds are loaded, which ContentTest::SetUp sees to.
 */
#include "content_test_kinds.h"

#include <mutex>

#include "content/content_families.h"
#include "content/field_reader.h"
#include "content/item_records.h"
#include "content/quest_record.h"
#include "content/skill_records.h"
#include "content/text_format.h"
#include "engine/core/hooks.h"

namespace dm::test {

void TestSummonItem::Read(FieldReader& r) {
    // The base reads its own fields first; without this call, fields such as maxStack would keep
    // their defaults whatever the file says.
    ScriptableItem::Read(r);
    r.Read("summonHealth", summonHealth);
}

void TestEquipmentItem::Read(FieldReader& r) {
    ScriptableItem::Read(r);
    r.Read("damageBonus", damageBonus);
    r.Read("defenseBonus", defenseBonus);
    r.Read("category", category);
}

std::string TestEquipmentItem::ToolTip() const {
    // The base builds the text, and only then can the token of this kind be replaced in it.
    std::string tip = ScriptableItem::ToolTip();
    ReplaceAll(tip, "{CATEGORY}", category);
    return tip;
}

void TestScrollItem::Read(FieldReader& r) {
    ScriptableItem::Read(r);
    r.Read("buff", buff);
}

void TestQuest::Read(FieldReader& r) {
    ScriptableQuest::Read(r);
    r.Read("requiredProgress", requiredProgress);
}

// Reaching the requirement is enough: with the default of 1, progress 0 is not fulfilled and
// progress 1 is.
bool TestQuest::IsFulfilled(const Player&, const Quest& quest) const { return quest.progress >= requiredProgress; }

std::string TestQuest::ToolTip(const Player& player, const Quest& quest) const {
    std::string tip = ScriptableQuest::ToolTip(player, quest);
    ReplaceAll(tip, "{REQUIRED}", std::to_string(requiredProgress));
    return tip;
}

namespace {

std::map<std::string, std::string>& HookTexts() {
    static std::map<std::string, std::string> texts;
    return texts;
}

void AppendHookText(const char* className, std::string& tip) {
    // Uses find and not operator[], so a tooltip built without an active hook neither changes nor
    // leaves an empty entry in the map.
    auto it = HookTexts().find(className);
    if (it != HookTexts().end()) tip += it->second;
}

void RegisterToolTipHooks() {
    // SetUp comes through here for every test, and the flag keeps the four hooks from being
    // registered again each time.
    static std::once_flag once;
    std::call_once(once, [] {
        Hooks().Register<const Item, std::string&>("Item", "ToolTip_", "ToolTip_Test",
                                                   [](const Item&, std::string& tip) { AppendHookText("Item", tip); });
        Hooks().Register<const Skill, std::string&>(
            "Skill", "ToolTip_", "ToolTip_Test", [](const Skill&, std::string& tip) { AppendHookText("Skill", tip); });
        Hooks().Register<const Buff, std::string&>("Buff", "ToolTip_", "ToolTip_Test",
                                                   [](const Buff&, std::string& tip) { AppendHookText("Buff", tip); });
        Hooks().Register<const Quest, std::string&>(
            "Quest", "ToolTip_", "ToolTip_Test", [](const Quest&, std::string& tip) { AppendHookText("Quest", tip); });
    });
}

}  // namespace

void RegisterTestKinds() {
    RegisterContentFamilies();
    KindTable& kinds = Kinds();
    kinds.Add<ScriptableItem, TestSummonItem>("TestSummonItem");
    kinds.Add<ScriptableItem, TestEquipmentItem>("TestEquipmentItem");
    kinds.Add<ScriptableItem, TestScrollItem>("TestScrollItem");
    kinds.Add<ScriptableSkill, TestSkill>("TestSkill");
    kinds.Add<ScriptableSkill, TestBuffSkill>("TestBuffSkill");
    kinds.Add<ScriptableQuest, TestQuest>("TestQuest");
    RegisterToolTipHooks();
}

Player& StandInPlayer() {
    alignas(std::max_align_t) static unsigned char storage[16];
    return *reinterpret_cast<Player*>(storage);
}

ScopedToolTipHook::ScopedToolTipHook(std::string className, std::string text) : className_(std::move(className)) {
    // There is one text per class name. A second hook for the same name replaces the text, and
    // whichever is destroyed first removes it for both, so use one at a time.
    HookTexts()[className_] = std::move(text);
}

ScopedToolTipHook::~ScopedToolTipHook() { HookTexts().erase(className_); }

// Leaves an empty content behind, so that no test can depend on the definitions of the one before
// it.
void ContentTest::TearDown() { SetCurrentContent(std::make_shared<Content>(std::make_shared<MemorySource>())); }

void ContentTest::UseContent(const std::vector<std::pair<std::string, std::string>>& files) {
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : files) source->Add(path, text);
    SetCurrentContent(std::make_shared<Content>(source));
}

}  // namespace dm::test
