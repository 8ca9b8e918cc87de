// A scene's respawn settings: the points by the names of placed objects, and the values an author can
// get wrong.
#include <gtest/gtest.h>

#include <string>

#include "content/scene_definition.h"
#include "scene_test_support.h"

namespace dm {
namespace {

// Both tests splice a respawn object into one fixed scene, so only those settings vary. The
// argument is inserted verbatim and must be a complete JSON object. One test makes the scene
// current content and reads the parsed fields back; the other runs it through CheckScene and
// searches the described errors.
std::string SceneWithRespawn(const std::string& respawn) {
    return R"({"kind": "Scene",
      "surfaces": [{"name": "Plains", "min": [0, 0], "max": [100, 100]}],
      "objects": [{"template": "Signpost", "position": [10, 0, 10], "name": "Shrine"},
                  {"template": "Rock", "position": [50, 0, 60]}],
      "respawn": )" + respawn + "}";
}

TEST(SceneRespawnTest, TheSettingsAndThePointsAreRead) {
    auto source = std::make_shared<MemorySource>();
    // There is no ContentTest fixture here to register anything, so the test does it before
    // content is read.
    RegisterContentFamilies();
    for (const auto& [path, text] : test::SceneBaseFiles()) source->Add(path, text);
    source->Add("scenes/Town.json", SceneWithRespawn(R"({"targets": ["Rock", "Shrine"], "scatter2D": true,
        "healthValue": 0.5, "manaValue": 0, "lostExperience": false, "useRandomValue": true,
        "LostExperienceMinValuePercent": 5, "LostExperienceMaxValuePercent": 15, "autoRespawn": true,
        "autoRespawnAfterTime": 12})"));
    Content content(source);
    ASSERT_TRUE(content.CheckAll().empty());
    // The lookup below takes no content argument and goes through the current content, so the
    // checked source is installed first.
    SetCurrentContent(std::make_shared<Content>(source));
    const SceneDefinition* town = SceneDefinition::dict()->FindByName("Town");
    ASSERT_NE(town, nullptr);
    const SceneRespawn& r = town->respawn;
    // Vector equality includes order: targets keep the order written in the settings, although
    // Shrine is placed before Rock.
    EXPECT_EQ(r.targets, (std::vector<std::string>{"Rock", "Shrine"}));
    EXPECT_EQ(town->PlacementNamed("Shrine")->position, (Vector3{10, 0, 10}));
    EXPECT_EQ(town->PlacementNamed("Rock")->position, (Vector3{50, 0, 60}));  // named after its template
    EXPECT_EQ(town->PlacementNamed("Nobody"), nullptr);
    EXPECT_TRUE(r.scatter2D);
    // The JSON leaves scatter3D out, so this covers its default.
    EXPECT_FALSE(r.scatter3D);
    EXPECT_FLOAT_EQ(r.healthValue, 0.5f);
    EXPECT_FLOAT_EQ(r.manaValue, 0);
    EXPECT_FALSE(r.lostExperience);
    EXPECT_TRUE(r.useRandomValue);
    EXPECT_FLOAT_EQ(r.LostExperienceMinValuePercent, 5);
    EXPECT_FLOAT_EQ(r.LostExperienceMaxValuePercent, 15);
    EXPECT_TRUE(r.autoRespawn);
    EXPECT_FLOAT_EQ(r.autoRespawnAfterTime, 12);
}

TEST(SceneRespawnTest, AuthorsAreToldOfPointsAndValuesThatCannotWork) {
    // Limits show in pairs: healthValue 0 is refused, while the test above accepts manaValue 0.
    // With 50 and 40 each percentage is in range alone, but the minimum exceeds the maximum, and
    // the error names the maximum.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"targets": ["Well"]})", "no object of the scene is named Well"},
        {R"({"healthValue": 0})", "healthValue"},
        {R"({"healthValue": 1.5})", "healthValue"},
        {R"({"manaValue": -0.1})", "manaValue"},
        {R"({"LostExperienceMinValuePercent": -1})", "LostExperienceMinValuePercent"},
        {R"({"LostExperienceMinValuePercent": 50, "LostExperienceMaxValuePercent": 40})", "LostExperienceMaxValuePercent"},
        {R"({"LostExperienceMaxValuePercent": 101})", "LostExperienceMaxValuePercent"},
        {R"({"autoRespawnAfterTime": -5})", "autoRespawnAfterTime"},
        {R"({"autoRespawnAfter": 5})", "autoRespawnAfter"},
    };
    for (const auto& [respawn, mentioned] : cases) {
        SCOPED_TRACE(respawn);
        const std::string errors = test::Describe(test::CheckScene({{"scenes/Town.json", SceneWithRespawn(respawn)}}));
        // A substring match leaves the rest of the wording free and tolerates additional errors.
        EXPECT_NE(errors.find(mentioned), std::string::npos) << errors;
    }
}

}  // namespace
}  // namespace dm
