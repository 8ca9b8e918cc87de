// The session a bot plays through: it shares one navigation mesh among the bots of a process and leaves
// out the scene's scenery, but keeps what the server's calls run on.
#include <gtest/gtest.h>

#include "app/client_session.h"
#include "app/commands.h"
#include "app/server_session.h"
#include "areas/narrative.h"
#include "content/content.h"
#include "content/scene_definition.h"
#include "engine/nav/nav_mesh.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

TEST(BotSession, AWorldThatSharesItsMeshHoldsTheScenesNarrativeForTheStoryCalls) {
    app::RegisterAllKinds();
    SetCurrentContent(Content::FromFolder(test::SourceDir() / "data"));
    const auto* scenes = SceneDefinition::dict();
    ASSERT_NE(scenes, nullptr);
    const SceneDefinition* scene = scenes->FindByName(app::kWorldScene);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->PlacementNamed(Narrative::kObjectName), nullptr);
    auto built = nav::NavMesh::Build(scene->ToNavGeometry());
    ASSERT_TRUE(built);

    app::ClientSessionOptions shared;
    shared.navMesh = built.mesh;
    app::ClientSession bot(shared);
    // Without it, the server's call that shows a story text closes the bot's connection as malformed.
    const Narrative* story = FindNarrative(bot.world().objects());
    ASSERT_NE(story, nullptr);
    EXPECT_FALSE(story->narrativeTexts()[1].empty());
    EXPECT_EQ(bot.world().navMesh(), built.mesh);
}

}  // namespace
}  // namespace dm
