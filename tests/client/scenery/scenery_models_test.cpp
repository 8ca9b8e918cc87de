// The scenery models: every one stays inside its obstacle's box, whatever the box's size and turn; the
// obstacles of the shipped scene all name a model; names choose a model when the field does not.
#include <gtest/gtest.h>

#include "client/input/shipped_content.h"
#include "client/scenery/scenery_models.h"
#include "content/scene_definition.h"

namespace dm::scenery {
namespace {

// How far a point lies outside the box (0 inside), in the box's own frame.
float Outside(Vector3 p, const PlacedBox& box) {
    // Undoing the yaw turns the offset back onto the box's own axes, where each face lies half a
    // size from the centre. The result is the largest overshoot on one axis, not the straight
    // distance: a point 1 beyond a face in x and 1 beyond one in z counts as 1.
    const Vector3 local = Quaternion::Euler(0, box.yaw, 0).Inverse() * (p - box.center);
    const Vector3 h = box.size * 0.5f;
    return std::max({std::abs(local.x) - h.x, std::abs(local.y) - h.y, std::abs(local.z) - h.z, 0.0f});
}

TEST(SceneryModels, EveryModelStaysInsideItsBox) {
    // The boxes range from a thin post to a wall 200 long, with positive, negative and zero yaw.
    // At 90 degrees the long side runs along world x, so a model that ignores the yaw would stick
    // out.
    const PlacedBox boxes[] = {{{20, 2.5f, 270}, {10, 5, 8}, 0, Color::White(), 1},
                               {{430, 2.5f, 304}, {1.6f, 4.9f, 1.6f}, 9.3f, Color::White(), 2},
                               {{760, 6, 150}, {200, 12, 12}, 10, Color::White(), 3},
                               {{200, 3, 80}, {10, 6, 12}, -20, Color::White(), 4},
                               {{300, 0.8f, 70}, {14, 1.5f, 139.5f}, 90, Color::White(), 5}};
    for (std::string_view model : ModelNames())
        for (const PlacedBox& box : boxes)
            for (double now : {0.0, 7.3}) {
                MeshBatch batch;
                AddModel(batch, model, box, now);
                // `worst` starts at 0, so a model that adds nothing would pass the bound below
                // without this check. Only the opaque list has to be filled.
                ASSERT_FALSE(batch.Triangles().empty()) << model;
                float worst = 0;
                for (const auto* list : {&batch.Triangles(), &batch.TranslucentTriangles()})
                    for (const Vertex& v : *list)
                        worst = std::max(worst, Outside({v.position[0], v.position[1], v.position[2]}, box));
                // The small allowance absorbs float rounding from turning the vertices back into
                // the box's frame.
                EXPECT_LT(worst, 0.01f) << model << " in the box at " << box.center.x;
            }
}

TEST(SceneryModels, TheFieldChoosesAndNamesFallBack) {
    // Each row is name, field, expected model. A known field wins over the name, an unknown one
    // such as "Teapot" is ignored in favour of the name, and "Block" remains when neither matches.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"House3", "", "House"},      {"PlainsTree4", "", "Tree"},  {"Boulder12", "", "Rock"},
        {"River2", "", "Water"},      {"Cliff1", "", "Cliff"},      {"OldShrine", "", "Shrine"},
        {"RuinedMill", "", "Mill"},   {"TownWell", "", "Well"},     {"Thing", "", "Block"},
        {"Thing", "Tree", "Tree"},    {"House1", "Teapot", "House"}, {"Lava", "Castle", "Block"}};
    for (const auto& [name, model, expected] : cases) EXPECT_EQ(ModelFor(name, model), expected) << name << " " << model;
}

TEST(SceneryModels, TheRiversFordsGetBridgesAndNothingElseDoes) {
    // Upstream covers z 0.25 to 139.75 and downstream 160.25 to 439.75, which leaves a gap of 20.5
    // centred on 150. The third box shares downstream's z range but lies 200 away in x, so it must
    // not pair with either.
    const PlacedBox upstream{{300, 0.8f, 70}, {14, 1.5f, 139.5f}, 0, Color::White(), 0};
    const PlacedBox downstream{{300, 0.8f, 300}, {14, 1.5f, 279.5f}, 0, Color::White(), 0};
    const PlacedBox elsewhere{{500, 0.8f, 300}, {14, 1.5f, 279.5f}, 0, Color::White(), 0};
    const auto bridges = BridgesBetween({upstream, downstream, elsewhere});
    ASSERT_EQ(bridges.size(), 1u);
    EXPECT_NEAR(bridges[0].center.z, 150, 0.01f);
    EXPECT_NEAR(bridges[0].size.z, 20.5f, 0.01f);
    EXPECT_GT(bridges[0].size.x, upstream.size.x);
}

TEST(SceneryModels, EveryObstacleOfTheShippedSceneNamesAModel) {
    test::RegisterShippedKinds();
    SetCurrentContent(Content::FromFolder(test::ShippedContentDir()));
    const Registry<SceneDefinition>* scenes = SceneDefinition::dict();
    ASSERT_NE(scenes, nullptr);
    const SceneDefinition* scene = scenes->FindByName("Drossmoor");
    ASSERT_NE(scene, nullptr);
    const auto& names = ModelNames();
    for (const SceneObstacle& o : scene->obstacles) {
        EXPECT_NE(std::find(names.begin(), names.end(), o.model), names.end()) << o.name << " names " << o.model;
        // ModelFor falls back to "Block" when nothing matches, so an obstacle that carries it has
        // no model of its own kind.
        EXPECT_NE(o.model, "Block") << o.name;
    }
}

}  // namespace
}  // namespace dm::scenery
