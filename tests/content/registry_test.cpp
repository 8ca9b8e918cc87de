// The per-family registries loaded from a real content folder: first use, duplicates, reloading.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/item_records.h"
#include "content/missing_definition.h"
#include "content/name_hash.h"
#include "content_test_kinds.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace dm {
namespace {
namespace fs = std::filesystem;

// Checks how the registries of items, skills and quests are filled from JSON files in a real
// temporary folder. SetUp makes that folder the current content, the test then writes files, and
// the first call of a family's static dict() loads them, so files have to be in place before that
// call. A family that loads keeps its registry for later calls, while a family with clashing names
// yields null and is loaded again on the next call. The tests read the outcome from the registry
// and from a LogCapture, which has to exist before the dict() call whose errors it should see.
class RegistryTest : public test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The folder is still empty here; the tests rely on it being read at the first dict() and
        // not at this point.
        SetCurrentContent(Content::FromFolder(dir.Path()));
    }
    // Both paths are relative to the temporary folder. fs::rename throws on failure, for instance
    // when the target's folder does not exist, so callers stay within one folder.
    void Rename(const std::string& from, const std::string& to) { fs::rename(dir.Path() / from, dir.Path() / to); }

    test::TempDir dir;
};

// The registry of one family through its static dict().
const void* RegistryOf(const std::string& family) {
    // The three registries have unrelated types, hence the const void*, which is good for null
    // checks only. A name other than the first two falls through to quests, so a new family needs
    // its own line here and in SizeOf.
    if (family == "ScriptableItem") return ScriptableItem::dict();
    if (family == "ScriptableSkill") return ScriptableSkill::dict();
    return ScriptableQuest::dict();
}
size_t SizeOf(const std::string& family) {
    // dict() is dereferenced unchecked, so call this only once RegistryOf has returned non-null
    // for the same family.
    if (family == "ScriptableItem") return ScriptableItem::dict()->Size();
    if (family == "ScriptableSkill") return ScriptableSkill::dict()->Size();
    return ScriptableQuest::dict()->Size();
}

TEST_F(RegistryTest, LoadsEveryDefinitionOfTheFamilyFromEverySubfolder) {
    dir.Write("items/Stone.json", R"({"kind": "ScriptableItem", "maxStack": 10})");
    dir.Write("items/deep/er/Gem.json", R"({"kind": "ScriptableItem", "buyPrice": 5})");
    dir.Write("elsewhere/Whistle.json", R"({"kind": "TestSummonItem"})");  // the folder is not the kind
    dir.Write("skills/Strike.json", R"({"kind": "TestSkill"})");
    dir.Write("notes.txt", "not content");

    const auto* items = ScriptableItem::dict();
    ASSERT_NE(items, nullptr);
    // Stone, Gem and Whistle make 3; Strike belongs to the skills, and notes.txt is skipped.
    EXPECT_EQ(items->Size(), 3u);
    const ScriptableItem* gem = items->Find(GetStableHashCode("Gem"));
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->Name(), "Gem");
    EXPECT_EQ(gem->File(), "items/deep/er/Gem.json");
    EXPECT_EQ(gem->buyPrice, 5);
    // The cast shows that the entry was built as the class its kind stands for, not as a plain
    // ScriptableItem.
    EXPECT_NE(dynamic_cast<const test::TestSummonItem*>(items->FindByName("Whistle")), nullptr);
    EXPECT_EQ(items->FindByName("Strike"), nullptr);  // skills are in their own registry
    EXPECT_EQ(ScriptableSkill::dict()->Size(), 1u);
}

TEST_F(RegistryTest, LaterReadsReturnTheSameRegistryWithoutLoadingAgain) {
    dir.Write("items/Stone.json", R"({"kind": "ScriptableItem"})");
    const auto* first = ScriptableItem::dict();
    ASSERT_NE(first, nullptr);
    dir.Write("items/Late.json", R"({"kind": "ScriptableItem"})");
    // Reading the folder again would raise the size to 2 through Late or log an error for this
    // unfinished JSON, so either file would give a second load away.
    dir.Write("items/Broken.json", "{");
    log::LogCapture capture;
    EXPECT_EQ(ScriptableItem::dict(), first);
    EXPECT_EQ(first->Size(), 1u);
    EXPECT_EQ(capture.Count(spdlog::level::err), 0u);
}

TEST_F(RegistryTest, DuplicateNamesInSubfoldersLeaveTheFamilyUnloadedUntilFixed) {
    struct Case {
        std::string family, kind, folder, name;
    };
    // For skills and quests the family and the kind differ: the files state the kind, but the
    // error has to name the family.
    const Case cases[] = {
        {"ScriptableItem", "ScriptableItem", "items", "Ring"},
        {"ScriptableSkill", "TestSkill", "skills", "NormalAttack"},
        {"ScriptableQuest", "TestQuest", "quests", "BeginnerQuest"},
    };
    // The rounds share one folder, so later ones also find the renamed files of earlier families;
    // the exact error lists show that those add nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const std::string warrior = c.folder + "/Warrior/" + c.name + ".json";
        const std::string archer = c.folder + "/Archer/" + c.name + ".json";
        dir.Write(warrior, R"({"kind": ")" + c.kind + R"("})");
        dir.Write(archer, R"({"kind": ")" + c.kind + R"("})");
        // This file is valid and its name is unique, yet the family stays null: one clash
        // withholds all of its definitions.
        dir.Write(c.folder + "/Unique" + c.name + ".json", R"({"kind": ")" + c.kind + R"("})");

        // The error sits on the Warrior file and refers back to the Archer one although Warrior
        // was written first, so path order decides, not the order of writing.
        const std::string expected = "duplicate " + c.family + " name \"" + c.name + "\" (also in " + archer +
                                     "). If you are using subfolders like 'Warrior/" + c.name + "' and 'Archer/" +
                                     c.name + "', then rename them to 'Warrior/(Warrior)" + c.name +
                                     "' and 'Archer/(Archer)" + c.name + "' instead.";
        for (int read = 1; read <= 2; ++read) {  // every read loads again and reports again
            SCOPED_TRACE(testing::Message() << "read " << read);
            log::LogCapture capture;
            EXPECT_EQ(RegistryOf(c.family), nullptr);
            EXPECT_EQ(capture.Texts(spdlog::level::err), (std::vector<std::string>{warrior + ": " + expected}));
        }

        // Only the file name changes, not the JSON, because a definition takes its name from the
        // file. Ring becomes (Warrior)Ring and (Archer)Ring, which together with UniqueRing gives
        // the 3 entries below.
        Rename(warrior, c.folder + "/Warrior/(Warrior)" + c.name + ".json");
        Rename(archer, c.folder + "/Archer/(Archer)" + c.name + ".json");
        log::LogCapture capture;
        ASSERT_NE(RegistryOf(c.family), nullptr);
        EXPECT_EQ(SizeOf(c.family), 3u);
        EXPECT_EQ(capture.Count(spdlog::level::err), 0u);
    }
}

TEST_F(RegistryTest, OneErrorPerDuplicatedNameHoweverManyCopies) {
    // Three Rings, two Gems and one Stone give two errors, one per clashing name and not one per
    // extra copy.
    for (const char* path : {"items/a/Ring.json", "items/b/Ring.json", "items/c/Ring.json", "items/a/Gem.json",
                             "items/b/Gem.json", "items/Stone.json"})
        dir.Write(path, R"({"kind": "ScriptableItem"})");
    log::LogCapture capture;
    EXPECT_EQ(ScriptableItem::dict(), nullptr);
    auto errors = capture.Texts(spdlog::level::err);
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". Gem
    // comes first although the Ring files were written first.
    EXPECT_EQ(errors[0].rfind("items/b/Gem.json: duplicate ScriptableItem name \"Gem\" (also in items/a/Gem.json).", 0),
              0u)
        << errors[0];
    // The error is placed on the last path in order, items/c, and lists the two earlier copies.
    EXPECT_EQ(errors[1].rfind("items/c/Ring.json: duplicate ScriptableItem name \"Ring\" (also in items/a/Ring.json, "
                              "items/b/Ring.json).",
                              0),
              0u)
        << errors[1];
}

TEST_F(RegistryTest, WhileUnavailableEveryLookUpFailsAsForAnUnknownHash) {
    dir.Write("items/Warrior/Ring.json", R"({"kind": "ScriptableItem"})");
    dir.Write("items/Archer/Ring.json", R"({"kind": "ScriptableItem"})");
    dir.Write("items/Stone.json", R"({"kind": "ScriptableItem"})");
    log::LogCapture capture;
    Item stone;
    // Stone itself is unique and valid; its look-up fails because the Ring clash keeps the whole
    // family from loading.
    stone.hash = GetStableHashCode("Stone");
    EXPECT_THROW(stone.data(), MissingDefinitionError);
    // Nothing called dict() beforehand, so data() itself set off the load that logged this.
    EXPECT_TRUE(capture.Contains("duplicate ScriptableItem name \"Ring\""));
}

TEST_F(RegistryTest, NamesThatShareAHashAreRefused) {
    // A record keeps only the hash, so two names with one hash could never be told apart.
    dir.Write("items/Aa.json", R"({"kind": "ScriptableItem"})");
    // In a hash that multiplies by 31 per character these two agree: 65 * 31 + 97 and 66 * 31 + 66
    // are both 2112.
    dir.Write("items/BB.json", R"({"kind": "ScriptableItem"})");
    log::LogCapture capture;
    EXPECT_EQ(ScriptableItem::dict(), nullptr);
    EXPECT_EQ(capture.Texts(spdlog::level::err),
              (std::vector<std::string>{"items/BB.json: ScriptableItem name \"BB\" has the same name hash (24215) as "
                                        "\"Aa\" in items/Aa.json, so records could not tell them apart; rename one "
                                        "of them."}));
}

}  // namespace
}  // namespace dm
