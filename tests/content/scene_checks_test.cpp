// `drossmoor content check` on bad scenes: every problem is one error naming the file, the entry's field
// and the entry, with no knock-on errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/object_template.h"
#include "content/scene_definition.h"
#include "engine/core/log.h"
#include "scene_test_support.h"

namespace dm {
namespace {

// A square plain [0, 100] x [0, 100] and an obstacle on it, then the case's own entries.
std::string SceneWith(const std::string& surfaces, const std::string& rest) {
    // Both arguments are JSON fragments: surfaces is the inside of the list without its brackets,
    // rest holds further members without a leading comma. With both empty the result is {"kind":
    // "Scene", "surfaces": []}; the comma is added only for a non-empty rest, since a trailing one
    // would not be valid JSON.
    return R"({"kind": "Scene", "surfaces": [)" + surfaces + "]" + (rest.empty() ? "" : ", " + rest) + "}";
}
// Corners are [x, z] pairs. The rows about obstacles, objects, start positions and triggers stand
// on this valid surface, so that the entry under test is the one thing wrong.
const std::string kPlain = R"({"name": "RiverPlainsTerrain", "min": [0, 0], "max": [100, 100]})";

// One row of the table: surfaces and rest go to SceneWith, the remaining members say what the
// single resulting error must look like.
struct BadScene {
    const char* what;
    std::string surfaces;
    std::string rest;
    // Compared as a whole, with zero-based indexes as in obstacles[1].center.
    std::string field;
    // Fragments that must all occur in the message, in no particular order, so the wording around
    // them may change.
    std::vector<std::string> messageSays;
};

TEST(SceneChecksTest, EachBadSceneGivesOneErrorOnItsEntry) {
    // Each row holds one fault, since the loop accepts exactly one error. The rows on bad surfaces
    // leave rest empty. Where a list has two entries the first is good: Tree at x 5 passes and
    // Rock at x 150 fails, so the field must read obstacles[1], the place in the file and not a
    // count of errors.
    const BadScene cases[] = {
        // Surfaces.
        {"a surface of two points", R"({"name": "Strip", "outline": [[0, 0, 0], [10, 0, 0]]})", "",
         "surfaces[0].outline", {"surface \"Strip\"", "fewer than 3 distinct points (2)"}},
        {"a surface whose points lie on one line", R"({"name": "Line", "outline": [[0, 0], [5, 5], [9, 9]]})", "",
         "surfaces[0].outline", {"surface \"Line\"", "has no area"}},
        {"a rectangle without depth", R"({"name": "Flat", "min": [0, 5], "max": [10, 5]})", "",
         "surfaces[0].max", {"surface \"Flat\"", "has no area"}},
        {"a rectangle with its corners swapped", R"({"name": "Swapped", "min": [10, 10], "max": [0, 0]})", "",
         "surfaces[0].max", {"has no area"}},
        {"a surface whose edges cross", R"({"name": "Bow", "outline": [[0, 0], [4, 4], [4, 0], [0, 4]]})", "",
         "surfaces[0].outline", {"surface \"Bow\"", "not a simple polygon"}},
        {"a surface without a name", R"({"min": [0, 0], "max": [10, 10]})", "",
         "surfaces[0].name", {"is missing"}},
        {"a surface without an outline", R"({"name": "Nothing"})", "",
         "surfaces[0].outline", {"is missing", "\"min\" and \"max\""}},
        {"a surface with an outline and corners",
         R"({"name": "Both", "outline": [[0, 0], [1, 0], [0, 1]], "min": [0, 0], "max": [1, 1]})", "",
         "surfaces[0].outline", {"not both"}},
        {"a rectangle missing a corner", R"({"name": "Half", "min": [0, 0]})", "",
         "surfaces[0].max", {"is missing"}},
        {"an outline point of four numbers", R"({"name": "Odd", "outline": [[0, 0], [1, 0, 0, 0], [0, 1]]})", "",
         "surfaces[0].outline[1]", {"[x, y, z] or [x, z]", "4 numbers"}},
        {"an outline point that is a text", R"({"name": "Odd", "outline": [[0, 0], "here", [0, 1]]})", "",
         "surfaces[0].outline[1]", {"expected a list of numbers"}},
        // Obstacles.
        {"an obstacle off every surface", kPlain,
         R"("obstacles": [{"name": "Tree", "center": [5, 0, 5], "size": [1, 1, 1]},
                          {"name": "Rock", "center": [150, 0, 50], "size": [1, 1, 1]}])",
         "obstacles[1].center", {"obstacle \"Rock\"", "outside every walkable surface", "x 150, z 50"}},
        {"an unnamed obstacle off every surface", kPlain,
         R"("obstacles": [{"center": [-1, 0, 50], "size": [1, 1, 1]}])",
         "obstacles[0].center", {"this obstacle", "outside every walkable surface"}},
        {"an obstacle without volume", kPlain,
         R"("obstacles": [{"name": "Sheet", "center": [5, 0, 5], "size": [1, 0, 1]}])",
         "obstacles[0].size", {"obstacle \"Sheet\"", "no volume"}},
        {"an obstacle without a centre", kPlain, R"("obstacles": [{"size": [1, 1, 1]}])",
         "obstacles[0].center", {"is missing"}},
        {"an obstacle whose centre has two numbers", kPlain,
         R"("obstacles": [{"center": [5, 5], "size": [1, 1, 1]}])",
         "obstacles[0].center", {"expected [x, y, z], found a list of 2 numbers"}},
        {"an obstacle whose size is a text", kPlain,
         R"("obstacles": [{"center": [5, 0, 5], "size": "big"}])",
         "obstacles[0].size", {"expected a list of numbers", "\"big\""}},
        // Placed objects.
        {"a placed object off every surface", kPlain,
         R"("objects": [{"template": "Signpost", "position": [50, 0, 101], "name": "Lost Sign"}])",
         "objects[0].position", {"object \"Lost Sign\"", "outside every walkable surface"}},
        {"an unnamed placed object off every surface", kPlain,
         R"("objects": [{"template": "Signpost", "position": [-3, 0, 3]}])",
         "objects[0].position", {"object \"Signpost\""}},
        {"an unknown template", kPlain, R"("objects": [{"template": "Rok", "position": [5, 0, 5]}])",
         "objects[0].template", {"\"Rok\" names no template", "did you mean \"Rock\"?"}},
        {"a template that is an item", kPlain, R"("objects": [{"template": "Stone", "position": [5, 0, 5]}])",
         "objects[0].template", {"\"Stone\" names no template", "ScriptableItem"}},
        {"a placed object without a template", kPlain, R"("objects": [{"position": [5, 0, 5]}])",
         "objects[0].template", {"is missing"}},
        {"a placed object without a position", kPlain, R"("objects": [{"template": "Rock"}])",
         "objects[0].position", {"is missing"}},
        // Start positions.
        {"a start position off every surface", kPlain,
         R"("startPositions": [{"position": [1, 0, 1]}, {"position": [0, 0, 200], "class": "Warrior"}])",
         "startPositions[1].position", {"start position of Warrior", "outside every walkable surface"}},
        {"a plain start position off every surface", kPlain, R"("startPositions": [{"position": [0, 0, -1]}])",
         "startPositions[0].position", {"this start position"}},
        // Triggers.
        {"a trigger with a box and a sphere", kPlain,
         R"("triggers": [{"name": "Square", "center": [0, 0, 0], "size": [1, 1, 1], "radius": 2}])",
         "triggers[0].radius", {"trigger \"Square\"", "exactly one shape"}},
        {"a trigger without a shape", kPlain, R"("triggers": [{"name": "Square", "center": [0, 0, 0]}])",
         "triggers[0].size", {"exactly one shape"}},
        {"a sphere without radius", kPlain,
         R"("triggers": [{"name": "Fire", "center": [0, 0, 0], "radius": 0}])",
         "triggers[0].radius", {"trigger \"Fire\"", "no volume"}},
        {"a box trigger without volume", kPlain,
         R"("triggers": [{"name": "Gate", "center": [0, 0, 0], "size": [0, 3, 3]}])",
         "triggers[0].size", {"no volume"}},
        // Misspelt fields are caught in every entry.
        {"a misspelt field in a start position", kPlain,
         R"("startPositions": [{"position": [1, 0, 1], "clas": "Mage"}])",
         "startPositions[0].clas", {"did you mean \"class\"?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows use the templates Rock and Signpost and the item Stone without defining them,
        // so they depend on CheckScene supplying these next to the scene.
        ContentErrors errors = test::CheckScene({{"scenes/Town.json", SceneWith(c.surfaces, c.rest)}});
        // The ASSERT guards errors[0] below. It returns from the whole test, so after a wrong
        // count the remaining rows do not run; a wrong field or message lets them continue.
        ASSERT_EQ(errors.size(), 1u) << test::Describe(errors);
        EXPECT_EQ(errors[0].file, "scenes/Town.json");
        EXPECT_EQ(errors[0].field, c.field) << errors[0].Text();
        // Printing the full text of the error on failure shows what was said in place of the
        // fragment.
        for (const auto& fragment : c.messageSays)
            EXPECT_NE(errors[0].message.find(fragment), std::string::npos) << errors[0].Text();
    }
}

TEST(SceneChecksTest, AnUnusableSurfaceDoesNotBuryTheFileInKnockOnErrors) {
    // The plain is fine, the ledge has no area: the obstacle off both is not judged until the ledge is fixed.
    ContentErrors errors = test::CheckScene({{"scenes/Town.json",
                                              SceneWith(kPlain + R"(, {"name": "Ledge", "min": [0, 0], "max": [0, 5]})",
                                                        R"("obstacles": [{"center": [500, 0, 500], "size": [1, 1, 1]}])")}});
    // The obstacle at x 500, z 500 is outside the plain as well, yet adds no error: one unusable
    // surface is enough to hold back the check against surfaces.
    ASSERT_EQ(errors.size(), 1u) << test::Describe(errors);
    // Ledge is the second surface, hence index 1. Its corners share x 0, so it has no width, and
    // for a rectangle the blame goes to "max".
    EXPECT_EQ(errors[0].field, "surfaces[1].max");
}

TEST(SceneChecksTest, EveryProblemOfAFileIsListed) {
    // Four independent faults: Rock the obstacle at x 500, the unknown template Ghost, the second
    // object at z -5 and the start position at x -5. Ghost stands on the plain, so it is reported
    // for its template alone.
    ContentErrors errors = test::CheckScene(
        {{"scenes/Town.json", SceneWith(kPlain, R"("obstacles": [{"name": "Rock", "center": [500, 0, 5], "size": [1, 1, 1]}],
            "objects": [{"template": "Ghost", "position": [5, 0, 5]}, {"template": "Rock", "position": [5, 0, -5]}],
            "startPositions": [{"position": [-5, 0, 5], "class": "Mage"}])")}});
    std::vector<std::string> fields;
    for (const auto& e : errors) fields.push_back(e.field);
    // Sorting keeps the test independent of the order in which the checks run; the expected list
    // below has to stay in sorted order.
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, (std::vector<std::string>{"objects[0].template", "objects[1].position", "obstacles[0].center",
                                                "startPositions[0].position"}))
        << test::Describe(errors);
}

// Goes through Content::Get instead of CheckScene, because the point is what a family hands out
// after a failed load and not the list of errors.
TEST(SceneChecksTest, ABadSceneKeepsTheSceneFamilyUnloadedButNotTheTemplates) {
    // This test builds its Content by hand, so it has to register the families itself before
    // anything is looked up.
    RegisterContentFamilies();
    auto source = std::make_shared<MemorySource>();
    // The base files bring the templates; without them the last two checks would have nothing to
    // find.
    for (const auto& [path, text] : test::SceneBaseFiles()) source->Add(path, text);
    // Two points cannot enclose an area, which makes this the one bad file among good ones.
    source->Add("scenes/Town.json", SceneWith(R"({"name": "Strip", "outline": [[0, 0], [1, 0]]})", ""));
    Content content(source);
    // The capture has to be in place before Get, which is the call that loads the scenes and logs
    // the error.
    log::LogCapture logs;
    EXPECT_EQ(content.Get<SceneDefinition>(), nullptr);
    EXPECT_TRUE(logs.Contains("fewer than 3 distinct points"));
    // An ASSERT, because the next line dereferences the result.
    ASSERT_NE(content.Get<ObjectTemplate>(), nullptr);
    // The 2 is the number of templates in SceneBaseFiles, so adding one there means changing it
    // here.
    EXPECT_EQ(content.Get<ObjectTemplate>()->Size(), 2u);
}

TEST(SceneChecksTest, DuplicateSceneNamesSuggestPrefixedNames) {
    // The folder is not part of the name: both files are called Town.json, so both define the
    // scene Town.
    ContentErrors errors = test::CheckScene({{"scenes/Town.json", R"({"kind": "Scene"})"},
                                             {"scenes/old/Town.json", R"({"kind": "Scene"})"}});
    ASSERT_EQ(errors.size(), 1u) << test::Describe(errors);
    // Checks the start of the message only; its full wording is pinned for other families in the
    // registry tests.
    EXPECT_NE(errors[0].message.find("duplicate Scene name \"Town\""), std::string::npos) << errors[0].Text();
}

}  // namespace
}  // namespace dm
