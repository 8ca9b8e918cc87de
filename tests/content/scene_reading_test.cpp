// Reading a scene file from a content folder, and what the game gets out of it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "content/content.h"
#include "content/content_families.h"
#include "content/object_template.h"
#include "content/scene_definition.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "scene_test_support.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

// The town at the plains' western edge, in every form the format allows.
const char* const kTown = R"({
  "kind": "Scene",
  "surfaces": [
    {"name": "RiverPlainsTerrain", "min": [0, -50], "max": [100, 50], "y": 0.5},
    {"name": "ForsakenCanyonTerrain", "outline": [[100, 2, -20], [160, 2, -20], [130, 2, 30]]},
    {"name": "Ledge", "y": 3, "outline": [[-10, -10], [0, -10], [0, 10], [-10, 10]]}
  ],
  "obstacles": [
    {"name": "Rock", "center": [20, 1, 5], "size": [4, 2, 6], "yaw": 30},
    {"center": [120, 3, 0], "size": [1, 6, 1]}
  ],
  "objects": [
    {"template": "Rock", "position": [30, 0.5, 10], "yaw": 90, "name": "Old Rock"},
    {"template": "Signpost", "position": [5, 0.5, -5]}
  ],
  "triggers": [
    {"name": "Square", "tag": "SafeZone", "center": [10, 0, 0], "size": [20, 4, 20]},
    {"name": "CampFire", "tag": "Warmth", "center": [130, 2, 0], "radius": 3.5}
  ],
  "startPositions": [
    {"position": [2, 0.5, 0], "class": "Warrior"},
    {"position": [3, 0.5, 0], "class": "Warrior"},
    {"position": [4, 0.5, 0], "class": "Archer"},
    {"position": [6, 0.5, 0]}
  ]
})";

// Every test reads a fresh copy of the town from disk, written into a temporary folder and checked
// as a whole first. The test bodies use the raw pointers without null checks, because a failed
// ASSERT in SetUp keeps the body from running.
class SceneReadingTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterContentFamilies();
        // Town's objects name the templates Rock and Signpost, which come from these base files,
        // so they must be in the folder before it is checked.
        for (const auto& [path, text] : test::SceneBaseFiles()) dir.Write(path, text);
        dir.Write("scenes/Town.json", kTown);
        content = Content::FromFolder(dir.Path());
        ContentErrors errors = content->CheckAll();
        ASSERT_TRUE(errors.empty()) << test::Describe(errors);
        scenes = content->Get<SceneDefinition>();
        templates = content->Get<ObjectTemplate>();
        // Both registries are tested before FindByName is called on one of them, so a missing
        // family is a plain failure and not a crash.
        ASSERT_NE(scenes, nullptr);
        ASSERT_NE(templates, nullptr);
        town = scenes->FindByName("Town");
        ASSERT_NE(town, nullptr);
    }

    // Declared before the content, so it is destroyed after it: the folder still exists for as
    // long as the content does.
    test::TempDir dir;
    std::shared_ptr<Content> content;
    // These three point at what the content holds and own nothing; they are good only while
    // `content` lives.
    const Registry<SceneDefinition>* scenes = nullptr;
    const Registry<ObjectTemplate>* templates = nullptr;
    const SceneDefinition* town = nullptr;
};

// Outlines are compared point by point, so the order of the corners counts as well as their
// positions.
TEST_F(SceneReadingTest, SurfacesComeFromOutlinesOrCorners) {
    ASSERT_EQ(town->surfaces.size(), 3u);
    const auto& plains = town->surfaces[0];
    EXPECT_EQ(plains.name, "RiverPlainsTerrain");
    // The corners start at min and step along x first: (0, -50), (100, -50), (100, 50), (0, 50).
    // The height of each is the surface's "y", 0.5.
    const std::vector<Vector3> rectangle = {{0, 0.5f, -50}, {100, 0.5f, -50}, {100, 0.5f, 50}, {0, 0.5f, 50}};
    EXPECT_EQ(plains.outline, rectangle);
    // Points with three numbers carry their own height, so this surface needs no "y".
    const std::vector<Vector3> canyon = {{100, 2, -20}, {160, 2, -20}, {130, 2, 30}};
    EXPECT_EQ(town->surfaces[1].outline, canyon);
    // Two-number points stand at the surface's "y".
    const std::vector<Vector3> ledge = {{-10, 3, -10}, {0, 3, -10}, {0, 3, 10}, {-10, 3, 10}};
    EXPECT_EQ(town->surfaces[2].outline, ledge);
}

TEST_F(SceneReadingTest, ObstaclesObjectsTriggersAndStartPositionsKeepEveryField) {
    ASSERT_EQ(town->obstacles.size(), 2u);
    EXPECT_EQ(town->obstacles[0].name, "Rock");
    EXPECT_EQ(town->obstacles[0].center, (Vector3{20, 1, 5}));
    EXPECT_EQ(town->obstacles[0].size, (Vector3{4, 2, 6}));
    EXPECT_FLOAT_EQ(town->obstacles[0].yaw, 30);
    // The second obstacle gives neither name nor yaw; they read as an empty name and 0 degrees
    // instead of being errors.
    EXPECT_EQ(town->obstacles[1].name, "");
    EXPECT_FLOAT_EQ(town->obstacles[1].yaw, 0);

    ASSERT_EQ(town->objects.size(), 2u);
    EXPECT_EQ(town->objects[0].objectTemplate.Name(), "Rock");
    EXPECT_EQ(town->objects[0].position, (Vector3{30, 0.5f, 10}));
    EXPECT_FLOAT_EQ(town->objects[0].yaw, 90);
    EXPECT_EQ(town->objects[0].name, "Old Rock");
    EXPECT_EQ(town->objects[1].name, "");

    ASSERT_EQ(town->triggers.size(), 2u);
    EXPECT_EQ(town->triggers[0].tag, "SafeZone");
    // The file states no shape: a trigger with "size" becomes a box and one with "radius" a
    // sphere.
    EXPECT_EQ(town->triggers[0].shape, SceneTriggerShape::Box);
    EXPECT_EQ(town->triggers[0].size, (Vector3{20, 4, 20}));
    EXPECT_EQ(town->triggers[1].shape, SceneTriggerShape::Sphere);
    EXPECT_FLOAT_EQ(town->triggers[1].radius, 3.5f);
    EXPECT_EQ(town->triggers[1].center, (Vector3{130, 2, 0}));

    ASSERT_EQ(town->startPositions.size(), 4u);
    EXPECT_EQ(town->startPositions[2].className, "Archer");
    // An empty class name marks a plain start position, the kind that classes without their own
    // positions fall back to.
    EXPECT_EQ(town->startPositions[3].className, "");
}

// Positions of the asked class win, in file order; the plain ones are used only when the class has
// none. So Warrior gets the positions at x = 2 and 3 but not the plain one at x = 6.
TEST_F(SceneReadingTest, StartPositionsOfAClassFallBackToThePlainOnes) {
    struct Case {
        const char* className;
        std::vector<Vector3> positions;
    };
    // No position names Mage, so it gets the plain one at x = 6. The empty name asks for the plain
    // ones directly.
    const Case cases[] = {
        {"Warrior", {{2, 0.5f, 0}, {3, 0.5f, 0}}},
        {"Archer", {{4, 0.5f, 0}}},
        {"Mage", {{6, 0.5f, 0}}},
        {"", {{6, 0.5f, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_EQ(town->StartPositionsFor(c.className), c.positions);
    }
}

// The lookup goes by x and z: the points have y = 0 while the surfaces found lie at 0.5, 2 and 3.
TEST_F(SceneReadingTest, SurfaceAtFindsTheSurfaceUnderAPoint) {
    struct Case {
        Vector3 point;
        const char* surface;  // nullptr: off every surface
    };
    // The point (150, 25) lies within the canyon's bounding box but outside its triangle. At z =
    // 25 the triangle only spans x = 127 to 133, so testing the box alone would give a wrong hit.
    const Case cases[] = {
        {{50, 0, 0}, "RiverPlainsTerrain"},
        {{130, 0, 0}, "ForsakenCanyonTerrain"},
        {{100, 0, 0}, "RiverPlainsTerrain"},  // on both edges: the first listed
        {{-5, 0, 0}, "Ledge"},
        {{150, 0, 25}, nullptr},
        {{50, 0, 60}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.z);
        const SceneSurface* s = town->SurfaceAt(c.point);
        if (!c.surface) {
            EXPECT_EQ(s, nullptr);
        } else {
            // ASSERT and not EXPECT, because the next line reads through the pointer.
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->name, c.surface);
        }
    }
}

// Scene files give full sizes and the navigation boxes half of them, measured from the center: [4,
// 2, 6] becomes {2, 1, 3}. Center and yaw pass through unchanged, the yaw still in degrees.
TEST_F(SceneReadingTest, ToNavGeometryGivesSurfacesAndObstacleBoxesWithHalfTheirSize) {
    nav::NavGeometry geometry = town->ToNavGeometry();
    ASSERT_EQ(geometry.surfaces.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(geometry.surfaces[i].name, town->surfaces[i].name);
        EXPECT_EQ(geometry.surfaces[i].outline, town->surfaces[i].outline);
    }
    ASSERT_EQ(geometry.obstacles.size(), 2u);
    EXPECT_EQ(geometry.obstacles[0].name, "Rock");
    EXPECT_EQ(geometry.obstacles[0].center, (Vector3{20, 1, 5}));
    EXPECT_EQ(geometry.obstacles[0].halfExtents, (Vector3{2, 1, 3}));
    EXPECT_FLOAT_EQ(geometry.obstacles[0].yawDegrees, 30);
    EXPECT_EQ(geometry.obstacles[1].halfExtents, (Vector3{0.5f, 3, 0.5f}));
}

// The returned list follows the order of "objects" in the file, which is why the checks can index
// it. The pointers are the world's own objects, as the lookup by name shows.
TEST_F(SceneReadingTest, PlaceObjectsInstantiatesEveryPlacedTemplate) {
    // Clock and random are handed to the world, so they are declared first and outlive it.
    ManualClock clock;
    Random random;
    World world(clock, random);
    std::vector<WorldObject*> placed = town->PlaceObjects(world, *templates);
    ASSERT_EQ(placed.size(), 2u);

    // The name in the scene replaces the object's name, while prototypeName still tells the
    // template it came from.
    EXPECT_EQ(placed[0]->name(), "Old Rock");
    EXPECT_EQ(placed[0]->prototypeName(), "Rock");
    EXPECT_EQ(placed[0]->tag(), "Scenery");
    EXPECT_EQ(placed[0]->transform().position(), (Vector3{30, 0.5f, 10}));
    // The yaw is read back out of the rotation, so it is compared with a tolerance.
    EXPECT_NEAR(placed[0]->transform().rotation().Yaw(), 90, 1e-3f);
    // Only a Prop has the collider looked at below; the cast gives null if the template made
    // another type.
    auto* rock = dynamic_cast<Prop*>(placed[0]);
    ASSERT_NE(rock, nullptr);
    ASSERT_TRUE(rock->collider().has_value());
    EXPECT_EQ(rock->collider()->size, (Vector3{2, 2, 2}));

    // Placed without a name, so the object takes the template's.
    EXPECT_EQ(placed[1]->name(), "Signpost");
    EXPECT_EQ(world.FindByName("Old Rock"), placed[0]);
    EXPECT_EQ(world.Count(), 2u);
}

// With an empty registry both objects are left out: one error is logged for each, and the result
// holds no null entries in their place.
TEST_F(SceneReadingTest, PlaceObjectsSkipsTemplatesItIsNotGivenAndSaysSo) {
    ManualClock clock;
    Random random;
    World world(clock, random);
    Registry<ObjectTemplate> none;
    // Has to exist before PlaceObjects runs, or the errors would not be captured.
    log::LogCapture logs;
    EXPECT_TRUE(town->PlaceObjects(world, none).empty());
    EXPECT_EQ(world.Count(), 0u);
    EXPECT_EQ(logs.Count(spdlog::level::err), 2u);
    EXPECT_TRUE(logs.Contains("\"Signpost\""));
}

// All the lists of a scene may be left out. The base files are checked along with it, so an error
// in one of them fails this test too.
TEST(SceneFamilyTest, AnEmptySceneIsValidAndHasNothing) {
    ContentErrors errors = test::CheckScene({{"scenes/Void.json", R"({"kind": "Scene"})"}});
    EXPECT_TRUE(errors.empty()) << test::Describe(errors);
}

// The examples authors copy from docs/content.md must pass the check as they stand.
TEST(SceneFamilyTest, TheExamplesOfTheContentGuideAreClean) {
    std::ifstream in(test::SourceDir() / "docs" / "content.md");
    ASSERT_TRUE(in) << "docs/content.md not found";
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> examples;
    const std::string guide = text.str(), open = "```json\n", close = "```";
    // Each round steps past the opening fence, cuts the text up to the closing one and searches on
    // from the body. A bare closing fence cannot be taken for an opening one, since that needs
    // "json" and a line break.
    for (size_t at = guide.find(open); at != std::string::npos; at = guide.find(open, at)) {
        at += open.size();
        size_t end = guide.find(close, at);
        // Without this an unclosed block would run on to the end of the guide, as substr accepts a
        // count that is too large.
        ASSERT_NE(end, std::string::npos);
        examples.push_back(guide.substr(at, end - at));
    }
    // The guide also shows kinds of higher layers (items); this layer checks its own: the prop and the scene.
    auto exampleOf = [&](const std::string& kind) {
        // A plain text match on the first example that fits: it needs exactly one blank after the
        // colon. The empty string means none was found, and the ASSERTs below turn that into a
        // message.
        for (const auto& e : examples)
            if (e.find("\"kind\": \"" + kind + "\"") != std::string::npos) return e;
        return std::string();
    };
    const std::string prop = exampleOf("Prop"), scene = exampleOf("Scene");
    ASSERT_FALSE(prop.empty()) << "the guide has no Prop example";
    ASSERT_FALSE(scene.empty()) << "the guide has no Scene example";
    // A definition's name comes from its file name, so the scene example can refer to the prop as
    // Fence, besides the Rock and Signpost of the base files.
    test::SceneFiles files = {{"templates/Fence.json", prop}, {"scenes/Example.json", scene}};
    ContentErrors errors = test::CheckScene(files);
    EXPECT_TRUE(errors.empty()) << test::Describe(errors);
}

}  // namespace
}  // namespace dm
