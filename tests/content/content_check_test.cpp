// Content::CheckAll on real folders: every kind of authoring error, located by file and field, in words an
// author can act on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/content.h"
#include "content_test_kinds.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Definitions the references of the cases can name.
const Files kBase = {
    {"items/Stone.json", R"({"kind": "ScriptableItem", "maxStack": 10})"},
    {"skills/Strike.json", R"({"kind": "TestSkill"})"},
    {"skills/Haste.json", R"({"kind": "TestBuffSkill"})"},
    {"quests/Wolves.json", R"({"kind": "TestQuest"})"},
};

// Each test writes a small content folder, runs the whole check over it and compares the errors it
// returns. The tests about a broken root or file extension build their folder themselves, because
// Check always adds the base definitions.
class ContentCheckTest : public test::ContentTest {
protected:
    // Writes the base definitions and then the case's own files into a fresh folder, and returns
    // what CheckAll finds there. The base files have to stay free of errors themselves: they are
    // in each folder, so a mistake in one would add to the error count of every test that calls
    // this.
    ContentErrors Check(const Files& files) {
        // The folder belongs to this call alone, so files of one case can't leak into the next.
        // After the return, tests should ask `content` only for what CheckAll has already loaded,
        // not for anything that would read the folder again.
        test::TempDir dir;
        for (const auto& [path, text] : kBase) dir.Write(path, text);
        for (const auto& [path, text] : files) dir.Write(path, text);
        content = Content::FromFolder(dir.Path());
        return content->CheckAll();
    }
    // The content of the latest Check, kept so that a test can look at which families were loaded
    // as well as at the errors. The next Check replaces it.
    std::shared_ptr<Content> content;
};

// The counterpart of the error cases: references that must resolve. "Gem" lies in items/deep but
// is named without its subfolder, "Wolves" is a quest from the base files, and "Haste" is of the
// buff kind that a scroll's `buff` asks for, where "Strike" would be refused.
TEST_F(ContentCheckTest, CleanFolderHasNoErrors) {
    EXPECT_TRUE(Check({{"items/deep/Gem.json", R"({"kind": "ScriptableItem", "buyPrice": 5})"},
                       {"quests/Stones.json", R"({"kind": "TestQuest", "rewardItem": "Gem", "predecessor": "Wolves"})"},
                       {"items/Scroll.json", R"({"kind": "TestScrollItem", "buff": "Haste"})"}})
                    .empty());
}

// One row per authoring mistake. Each row adds its files to the base folder and must give exactly
// one error, so a row also proves that its mistake sets off no second complaint. The wording is
// checked as strictly as the location, since the message is what the author of the file gets to
// read.
TEST_F(ContentCheckTest, EachErrorNamesTheFileAndTheFieldAndSaysWhatIsWrong) {
    // A row of the table. The files may hold more than one definition when the mistake lies
    // between two of them, as with duplicate names; `file` is then the one that gets the blame,
    // and the message names the other.
    struct Case {
        const char* what;
        Files files;
        // An empty `field` means the error concerns the file as a whole, as with broken JSON or a
        // duplicate name. Nested fields are written with a dot, such as castTime.baseValue.
        std::string file, field;
        // The message must begin with this. When `alsoSays` is empty it must be the entire
        // message, so leave that list empty only if the full text is given here.
        std::string messageStart;
        // Further pieces the message must contain, for messages whose middle part is not pinned
        // down here, such as the JSON parser's own words or the full list of known kinds.
        std::vector<std::string> alsoSays;
    };
    // The accented letter takes two bytes in UTF-8, the 37th and 38th of the text. A cut after 37
    // bytes would leave half a character in the message, so the row that uses this expects the 36
    // letters before it and then the dots.
    const std::string longText = std::string(36, 'a') + "\u00e9" + std::string(10, 'b');
    // Positions count from 1. In the row with the accented tool tip, the brace is column 1,
    // "toolTip" fills 2 to 10, the colon and a space follow, the four-letter word with its quotes
    // fills 13 to 18, and "kind" starts at 20; counted in bytes it would be 22. Values that grow
    // by level are baseValue + (level - 1) * bonusPerLevel: a cost of 4 with -2 per level is fine
    // at level 1 but 4 + 4 * -2 = -4 at level 5, so looking at the first level alone would miss
    // it.
    const Case cases[] = {
        {"malformed JSON: a comma after the last field",
         {{"items/Bad.json", "{\n  \"kind\": \"ScriptableItem\",\n  \"maxStack\": 5,\n}\n"}},
         "items/Bad.json",
         "",
         "is not valid JSON (line 4, column 1): ",
         {"unexpected '}'", "; JSON allows no comma after the last entry"}},
        {"malformed JSON: a missing comma, located where the next field starts",
         {{"items/Bad.json", "{\n  \"kind\": \"ScriptableItem\"\n  \"maxStack\": 5\n}\n"}},
         "items/Bad.json",
         "",
         "is not valid JSON (line 3, column 3): ",
         {"unexpected string literal", "; is a comma missing before it?"}},
        {"malformed JSON: columns count characters, not bytes",
         {{"items/Bad.json", "{\"toolTip\": \"\u00c9p\u00e9e\" \"kind\": \"ScriptableItem\"}"}},
         "items/Bad.json",
         "",
         "is not valid JSON (line 1, column 20): ",
         {"is a comma missing before it?"}},
        {"malformed JSON: a number where a comma belongs",
         {{"items/Bad.json", "{\"kind\": \"ScriptableItem\",\n\"maxStack\": 5 12}"}},
         "items/Bad.json",
         "",
         "is not valid JSON (line 2, column 15): ",
         {"unexpected number literal"}},
        {"malformed JSON: cut short",
         {{"items/Bad.json", "{\"kind\": \"ScriptableItem\""}},
         "items/Bad.json",
         "",
         "is not valid JSON (line 1, column 26): ",
         {"unexpected end of input", "; the file ends before every '{' and '[' is closed"}},
        {"empty file",
         {{"items/Empty.json", " \n"}},
         "items/Empty.json",
         "",
         "is empty: a definition file holds one JSON object with a \"kind\" field",
         {}},
        {"not an object",
         {{"items/List.json", "[1, 2]"}},
         "items/List.json",
         "",
         "must hold one JSON object with a \"kind\" field, found a list",
         {}},
        {"missing kind",
         {{"items/NoKind.json", R"({"maxStack": 5})"}},
         "items/NoKind.json",
         "kind",
         "is missing: every definition file names its kind (one of ",
         {"ScriptableItem", "TestSkill"}},
        {"kind that is no text",
         {{"items/Five.json", R"({"kind": 5})"}},
         "items/Five.json",
         "kind",
         "expected the name of a kind, found an integer (5)",
         {}},
        {"unknown kind close to a known one",
         {{"items/Typo.json", R"({"kind": "ScriptableItm"})"}},
         "items/Typo.json",
         "kind",
         "unknown kind \"ScriptableItm\"; did you mean \"ScriptableItem\"?",
         {}},
        {"unknown kind like none",
         {{"items/Gizmo.json", R"({"kind": "Gizmo"})"}},
         "items/Gizmo.json",
         "kind",
         "unknown kind \"Gizmo\" (known kinds: ",
         {"ScriptableItem", "TestQuest"}},
        {"field of the wrong type",
         {{"items/Ten.json", R"({"kind": "ScriptableItem", "maxStack": "ten"})"}},
         "items/Ten.json",
         "maxStack",
         "expected an integer, found a string (\"ten\")",
         {}},
        {"long text in a message is cut at a character",
         {{"items/Long.json", R"({"kind": "ScriptableItem", "maxStack": ")" + longText + R"("})"}},
         "items/Long.json",
         "maxStack",
         "expected an integer, found a string (\"" + std::string(36, 'a') + "...\")",
         {}},
        {"fraction for an integer",
         {{"items/Half.json", R"({"kind": "ScriptableItem", "maxStack": 2.5})"}},
         "items/Half.json",
         "maxStack",
         "expected an integer, found a number (2.5)",
         {}},
        {"number for a flag",
         {{"items/Flag.json", R"({"kind": "ScriptableItem", "sellable": 1})"}},
         "items/Flag.json",
         "sellable",
         "expected true or false, found an integer (1)",
         {}},
        {"int32 out of range",
         {{"items/Big.json", R"({"kind": "ScriptableItem", "maxStack": 3000000000})"}},
         "items/Big.json",
         "maxStack",
         "expected an integer from -2147483648 to 2147483647, found 3000000000",
         {}},
        {"int32 out of range below",
         {{"items/Low.json", R"({"kind": "ScriptableItem", "maxStack": -2147483649})"}},
         "items/Low.json",
         "maxStack",
         "expected an integer from -2147483648 to 2147483647, found -2147483649",
         {}},
        {"int64 out of range",
         {{"items/Rich.json", R"({"kind": "ScriptableItem", "buyPrice": 10000000000000000000})"}},
         "items/Rich.json",
         "buyPrice",
         "expected an integer from -9223372036854775808 to 9223372036854775807, found 10000000000000000000",
         {}},
        {"nested field of the wrong type",
         {{"skills/Fire.json", R"({"kind": "TestSkill", "castTime": {"baseValue": "slow"}})"}},
         "skills/Fire.json",
         "castTime.baseValue",
         "expected a number, found a string (\"slow\")",
         {}},
        {"misspelt field",
         {{"items/Typo.json", R"({"kind": "ScriptableItem", "maxStak": 3})"}},
         "items/Typo.json",
         "maxStak",
         "is not a field of this kind; did you mean \"maxStack\"?",
         {}},
        {"field like none of the kind's",
         {{"items/Red.json", R"({"kind": "ScriptableItem", "colour": "red"})"}},
         "items/Red.json",
         "colour",
         "is not a field of this kind (its fields: ",
         {"buyPrice", "maxStack", "toolTip"}},
        {"misspelt nested field",
         {{"skills/Fire.json", R"({"kind": "TestSkill", "castTime": {"baseValeu": 1}})"}},
         "skills/Fire.json",
         "castTime.baseValeu",
         "is not a field of \"castTime\"; did you mean \"baseValue\"?",
         {}},
        {"reference that names nothing, close to a name",
         {{"quests/Q.json", R"({"kind": "TestQuest", "rewardItem": "Stnoe"})"}},
         "quests/Q.json",
         "rewardItem",
         "\"Stnoe\" names no item; did you mean \"Stone\"?",
         {}},
        {"reference that names nothing at all",
         {{"quests/Q.json", R"({"kind": "TestQuest", "predecessor": "Excalibur"})"}},
         "quests/Q.json",
         "predecessor",
         "\"Excalibur\" names no quest",
         {}},
        {"reference that names a definition of another family",
         {{"quests/Q.json", R"({"kind": "TestQuest", "rewardItem": "Strike"})"}},
         "quests/Q.json",
         "rewardItem",
         "\"Strike\" names no item; it is a TestSkill (skills/Strike.json)",
         {}},
        {"reference that is no name",
         {{"quests/Q.json", R"({"kind": "TestQuest", "rewardItem": 5})"}},
         "quests/Q.json",
         "rewardItem",
         "expected the name of an item, found an integer (5)",
         {}},
        {"reference to a definition of the wrong kind",
         {{"items/Scroll.json", R"({"kind": "TestScrollItem", "buff": "Strike"})"}},
         "items/Scroll.json",
         "buff",
         "\"Strike\" is a TestSkill (skills/Strike.json), expected a buff skill",
         {}},
        {"duplicate names in two subfolders",
         {{"items/Warrior/Ring.json", R"({"kind": "ScriptableItem"})"},
          {"items/Archer/Ring.json", R"({"kind": "ScriptableItem"})"}},
         "items/Warrior/Ring.json",
         "",
         "duplicate ScriptableItem name \"Ring\" (also in items/Archer/Ring.json). If you are using subfolders like "
         "'Warrior/Ring' and 'Archer/Ring', then rename them to 'Warrior/(Warrior)Ring' and 'Archer/(Archer)Ring' "
         "instead.",
         {}},
        {"a stack that holds nothing",
         {{"items/Dust.json", R"({"kind": "ScriptableItem", "maxStack": 0})"}},
         "items/Dust.json",
         "maxStack",
         "must be at least 1, found 0",
         {}},
        {"a negative price",
         {{"items/Gift.json", R"({"kind": "ScriptableItem", "maxStack": 1, "buyPrice": -5})"}},
         "items/Gift.json",
         "buyPrice",
         "must be at least 0, found -5",
         {}},
        {"a negative sale price",
         {{"items/Gift.json", R"({"kind": "ScriptableItem", "buyPrice": 5, "sellPrice": -1})"}},
         "items/Gift.json",
         "sellPrice",
         "must be at least 0, found -1",
         {}},
        {"a negative mall price",
         {{"items/Gift.json", R"({"kind": "ScriptableItem", "itemMallPrice": -20})"}},
         "items/Gift.json",
         "itemMallPrice",
         "must be at least 0, found -20",
         {}},
        {"a skill without a level",
         {{"skills/Fire.json", R"({"kind": "TestSkill", "maxLevel": 0})"}},
         "skills/Fire.json",
         "maxLevel",
         "must be at least 1, found 0",
         {}},
        {"a mana cost that turns into a gift at the top level",
         {{"skills/Fire.json",
           R"({"kind": "TestSkill", "maxLevel": 5, "manaCosts": {"baseValue": 4, "bonusPerLevel": -2}})"}},
         "skills/Fire.json",
         "manaCosts",
         "must not be below 0 (at level 5 it is -4)",
         {}},
        // 2000000000 + 4 * 2^30 wraps in 32 bits to 2000000000 again, which looks harmless.
        {"a mana cost that grows past what the game holds",
         {{"skills/Fire.json",
           R"({"kind": "TestSkill", "maxLevel": 5,
               "manaCosts": {"baseValue": 2000000000, "bonusPerLevel": 1073741824}})"}},
         "skills/Fire.json",
         "manaCosts",
         "must not be above 2147483647, the largest number the game holds (at level 5 it is 6294967296)",
         {}},
        {"a negative cast range",
         {{"skills/Fire.json", R"({"kind": "TestSkill", "castRange": -1.5})"}},
         "skills/Fire.json",
         "castRange",
         "must not be below 0 (at level 1 it is -1.5)",
         {}},
        {"a negative buff time",
         {{"skills/Slow.json", R"({"kind": "TestBuffSkill", "buffTime": -3})"}},
         "skills/Slow.json",
         "buffTime",
         "must not be below 0 (at level 1 it is -3)",
         {}},
        {"a predecessor level below 1",
         {{"skills/Fire.json", R"({"kind": "TestSkill", "predecessor": "Strike", "predecessorLevel": 0})"}},
         "skills/Fire.json",
         "predecessorLevel",
         "must be at least 1, found 0",
         {}},
        {"a predecessor level its predecessor never reaches",
         {{"skills/Fire.json", R"({"kind": "TestSkill", "predecessor": "Strike", "predecessorLevel": 3})"}},
         "skills/Fire.json",
         "predecessorLevel",
         "3 is above the maxLevel of \"Strike\" (1), so this skill could never be learned",
         {}},
        {"names with one hash",
         {{"skills/Aa.json", R"({"kind": "TestSkill"})"}, {"skills/BB.json", R"({"kind": "TestSkill"})"}},
         "skills/BB.json",
         "",
         "ScriptableSkill name \"BB\" has the same name hash (24215) as \"Aa\" in skills/Aa.json, so records could "
         "not tell them apart; rename one of them.",
         {}},
    };
    for (const auto& c : cases) {
        // Adds the row's description to any failure below; without it a failed check would not
        // tell which row it came from.
        SCOPED_TRACE(c.what);
        ContentErrors errors = Check(c.files);
        // Stops the test unless there is exactly one error, because the lines below read
        // errors[0]. The failure text tests for an empty list first for the same reason, and
        // otherwise shows the first error beside the count.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0].Text() + "\n") << "errors: " << errors.size();
        const ContentError& e = errors[0];
        EXPECT_EQ(e.file, c.file);
        EXPECT_EQ(e.field, c.field);
        // rfind with start position 0 can match only at the very beginning, so this is a prefix
        // test; a message with the words further in gives npos and fails.
        EXPECT_EQ(e.message.rfind(c.messageStart, 0), 0u) << e.message;
        if (c.alsoSays.empty()) {
            EXPECT_EQ(e.message, c.messageStart);  // the whole message
        }
        // Each part is searched from the start of the message, so the parts may stand in any
        // order.
        for (const auto& part : c.alsoSays) EXPECT_NE(e.message.find(part), std::string::npos) << e.message;
    }
}

// Three independent mistakes in one definition: a wrong type, another wrong type and an unknown
// field. A check that gave up at the first would make an author run it again after each
// correction.
TEST_F(ContentCheckTest, ReportsEveryProblemOfAFileNotJustTheFirst) {
    ContentErrors errors =
        Check({{"items/Many.json", R"({"kind": "ScriptableItem", "maxStack": "ten", "sellable": 1, "maxStak": 3})"}});
    std::vector<std::string> texts;
    for (const auto& e : errors) texts.push_back(e.Text());
    // Comparing the whole list fixes the number and the order of the errors too. Text() joins the
    // file, the field in quotes and the message.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "items/Many.json: field \"maxStack\": expected an integer, found a string (\"ten\")",
                         "items/Many.json: field \"sellable\": expected true or false, found an integer (1)",
                         "items/Many.json: field \"maxStak\": is not a field of this kind; did you mean \"maxStack\"?",
                     }));
}

TEST_F(ContentCheckTest, FamiliesWithoutErrorsStillLoad) {
    ContentErrors errors = Check({{"items/Ten.json", R"({"kind": "ScriptableItem", "maxStack": "ten"})"}});
    ASSERT_EQ(errors.size(), 1u);
    // One bad file withholds its whole family: Stone.json from the base files is sound, yet no
    // item dictionary is there.
    EXPECT_EQ(content->Cached<ScriptableItem>(), nullptr);
    // Must stop the test on null, as the next line dereferences the result.
    ASSERT_NE(content->Cached<ScriptableSkill>(), nullptr);
    // Strike and Haste from the base files. They are of different kinds, but both count in the
    // skill family.
    EXPECT_EQ(content->Cached<ScriptableSkill>()->Size(), 2u);
}

TEST_F(ContentCheckTest, ReferenceIntoAFamilyWithErrorsIsNotBlamedAsWell) {
    // The item family did not load, so "Stone" cannot be checked; its own error is the one to fix.
    ContentErrors errors = Check({{"items/Ten.json", R"({"kind": "ScriptableItem", "maxStack": "ten"})"},
                                  {"quests/Q.json", R"({"kind": "TestQuest", "rewardItem": "Stone"})"}});
    // A second error would be the one about rewardItem in quests/Q.json, which is correct as
    // written, since Stone.json does exist.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "items/Ten.json");
}

// The folder is built by hand, without the base definitions, so that it holds just the two files
// in question.
TEST_F(ContentCheckTest, FileWithAnUpperCaseExtensionIsReportedNotSkipped) {
    test::TempDir dir;
    dir.Write("items/Sword.JSON", R"({"kind": "ScriptableItem"})");
    // A file with an unrelated extension is passed over in silence; the single error expected
    // below proves that this one is not reported.
    dir.Write("items/notes.txt", "authors' notes are no content");
    ContentErrors errors = Content::FromFolder(dir.Path())->CheckAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text(), "items/Sword.JSON: is not read: definition files end in \".json\", in lower case");
}

// A root that can't be read must come back as an ordinary error from CheckAll, and as one error,
// not one for each family that finds nothing to load.
TEST_F(ContentCheckTest, FolderThatIsNotThereIsOneError) {
    test::TempDir dir;
    // This path is only composed, never created, while the next one is a real file given where a
    // folder belongs. The two cases differ in the reason the message gives.
    const std::string missing = (dir.Path() / "nothing-here").string();
    const std::string file = dir.Write("file.json", "{}").string();
    struct Case {
        std::string root, expected;
    };
    const Case cases[] = {
        {missing, missing + ": is not a content folder (no such directory)"},
        {file, file + ": is not a content folder (it is a file, not a folder)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        ContentErrors errors = Content::FromFolder(c.root)->CheckAll();
        ASSERT_EQ(errors.size(), 1u);
        // With no field to name, the text is just the root as it was passed in, a colon and the
        // message.
        EXPECT_EQ(errors[0].Text(), c.expected);
    }
}

}  // namespace
}  // namespace dm
