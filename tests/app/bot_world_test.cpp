// A bot's client world: the bots share one navigation mesh instead of each loading the world scene, yet
// the story texts the server sends at a level need the scene's narrative to land on.
#include <gtest/gtest.h>

#include "app/client_session.h"
#include "app/commands.h"
#include "app/faces.h"
#include "areas/narrative.h"
#include "engine/nav/nav_mesh.h"
#include "support/temp_dir.h"  // SourceDir

namespace dm::test {
namespace {

TEST(BotWorld, ASessionOnASharedMeshHoldsTheScenesNarrative) {
    app::RegisterAllKinds();
    ASSERT_TRUE(app::LoadCheckedContent((SourceDir() / "data").string()));
    nav::NavGeometry ground;
    ground.surfaces.push_back({"RiverPlainsTerrain", {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}});
    auto built = nav::NavMesh::Build(ground);
    ASSERT_TRUE(built) << built.error;
    app::ClientSessionOptions options;
    options.navMesh = built.mesh;

    app::ClientSession session(options);

    Narrative* story = FindNarrative(session.world().objects());
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->TextForLevel(5), 1) << "the shipped story's second text, at level 5";
    EXPECT_EQ(session.world().navMesh(), built.mesh) << "the shared mesh, not one of its own";
}

}  // namespace
}  // namespace dm::test
