// The `drossmoor content` commands, run as a separate process the way an author runs them.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

test::ProgramRun Drossmoor(const std::string& arguments) { return test::RunProgram(arguments); }

// Matches a whole line, not a part of one. The newline put in front lets the first line match too;
// a last line without a closing newline does not match.
bool HasLine(const std::string& output, const std::string& line) {
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

TEST(ContentCheckCommand, FolderWithErrorsPrintsEachAndExitsWithOne) {
    test::TempDir dir;
    dir.Write("items/Stone.json", R"({"kind": "ScriptableItem", "maxStack": 10})");
    dir.Write("items/Ten.json", R"({"kind": "ScriptableItem", "maxStack": "ten"})");
    dir.Write("items/Broken.json", "{\"kind\": \"ScriptableItem\",\n}");
    // Warrior's Ring is written first, yet the expected message blames it and points to Archer's,
    // so the result must not follow the order of writing.
    dir.Write("items/Warrior/Ring.json", R"({"kind": "ScriptableItem"})");
    dir.Write("items/Archer/Ring.json", R"({"kind": "ScriptableItem"})");

    test::ProgramRun run = Drossmoor("content check '" + dir.Path().string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(
        HasLine(run.output, "error: items/Ten.json: field \"maxStack\": expected an integer, found a string (\"ten\")"))
        << run.output;
    // Only the start is compared; the wording after the position is left open.
    EXPECT_NE(run.output.find("error: items/Broken.json: is not valid JSON (line 2, column 1): "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("error: items/Warrior/Ring.json: duplicate ScriptableItem name \"Ring\" (also in "
                              "items/Archer/Ring.json)"),
              std::string::npos)
        << run.output;
    // Five files give three errors: Ten, Broken and the second Ring. Stone is valid, and the first
    // Ring is not counted.
    EXPECT_TRUE(HasLine(run.output, dir.Path().string() + ": 3 errors")) << run.output;
}

TEST(ContentCheckCommand, CleanFolderExitsWithZero) {
    test::TempDir dir;
    dir.Write("items/Stone.json", R"({"kind": "ScriptableItem", "maxStack": 10})");
    dir.Write("items/gems/Ruby.json", R"({"kind": "ScriptableItem", "buyPrice": 500, "sellPrice": 100})");

    test::ProgramRun run = Drossmoor("content check '" + dir.Path().string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    // The whole output is compared, so one extra warning would fail the test.
    EXPECT_EQ(run.output, dir.Path().string() + ": content is clean\n");
}

TEST(ContentCheckCommand, NetworkSettingsMustNameWhatTheTemplateSynchronizes) {
    test::TempDir dir;
    // For a Monster gold is accepted and wings is not, so the error names the one bad entry.
    dir.Write("templates/Bat.json", R"({"kind": "Monster", "network": {"ownerOnly": ["gold", "wings"]}})");
    // The same gold fails here for another reason: a Prop may have no network settings at all, so
    // the error is about the whole field.
    dir.Write("templates/Rock.json", R"({"kind": "Prop", "network": {"ownerOnly": ["gold"]}})");
    // The valid case: it must add nothing, which keeps the count at 2.
    dir.Write("templates/Wolf.json", R"({"kind": "Monster", "network": {"sendInterval": 0.2}})");

    test::ProgramRun run = Drossmoor("content check '" + dir.Path().string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(HasLine(run.output, "error: templates/Bat.json: field \"network.ownerOnly\": \"wings\" is no field "
                                    "or list that Monster synchronizes"))
        << run.output;
    EXPECT_TRUE(HasLine(run.output, "error: templates/Rock.json: field \"network\": objects of kind Prop do not travel"))
        << run.output;
    EXPECT_TRUE(HasLine(run.output, dir.Path().string() + ": 2 errors")) << run.output;

    // A folder of its own keeps this error out of the count above. Here -1 is refused where 0.2
    // passed.
    test::TempDir negative;
    negative.Write("templates/Wolf.json", R"({"kind": "Monster", "network": {"sendInterval": -1}})");
    run = Drossmoor("content check '" + negative.Path().string() + "'");
    EXPECT_TRUE(HasLine(run.output, "error: templates/Wolf.json: field \"network.sendInterval\": must be 0 or more "
                                    "seconds"))
        << run.output;
}

TEST(ContentCheckCommand, MissingFolderIsAnError) {
    test::TempDir dir;
    // Only the path is made, inside a fresh directory, so nothing can exist there by accident.
    std::string missing = (dir.Path() / "nothing-here").string();
    test::ProgramRun run = Drossmoor("content check '" + missing + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(HasLine(run.output, "error: " + missing + ": is not a content folder (no such directory)"))
        << run.output;
}

TEST(ContentSummaryCommand, CountsTheDefinitionsByKind) {
    test::TempDir dir;
    dir.Write("items/Stone.json", R"({"kind": "ScriptableItem"})");
    // One level deeper than Stone, so a count of 2 needs the scan to enter subfolders.
    dir.Write("items/gems/Ruby.json", R"({"kind": "ScriptableItem"})");
    test::ProgramRun run = Drossmoor("content summary '" + dir.Path().string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(HasLine(run.output, "Content of " + dir.Path().string() + ": 2 definition files")) << run.output;
    EXPECT_NE(run.output.find("ScriptableItem"), std::string::npos) << run.output;
}

TEST(ContentCommand, UnknownSubcommandIsRefused) {
    test::ProgramRun run = Drossmoor("content chek");
    // Any non-zero status will do here, while the failing checks above must give exactly 1.
    EXPECT_NE(run.status, 0) << run.output;
}

}  // namespace
}  // namespace dm
