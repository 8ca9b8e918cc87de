// The scene session's own player: a character as the lobby makes a new one, whole from the first frame
// and still whole after the world ran a while.
#include <gtest/gtest.h>

#include "../input/shipped_content.h"
#include "client/window/scene_session.h"
#include "content/content.h"
#include "world/player/player.h"

namespace dm {
namespace {

TEST(SceneSession, EveryClassEntersWithItsFullHealthAndMana) {
    test::RegisterShippedKinds();
    SetCurrentContent(Content::FromFolder(test::ShippedContentDir()));
    for (const char* className : {"Warrior", "Archer", "Mage"}) {
        SCOPED_TRACE(className);
        SceneSession session("Drossmoor");
        ASSERT_EQ(session.error(), "");
        Player* player = session.AddLocalPlayer(className, "Hero");
        ASSERT_NE(player, nullptr);
        for (int frame = 0; frame < 90; ++frame) session.Step(1.0 / 30);
        ASSERT_EQ(session.localPlayer(), player);
        EXPECT_GT(player->healthMax(), 1);
        EXPECT_EQ(player->health(), player->healthMax());
        EXPECT_EQ(player->mana(), player->manaMax());
        EXPECT_EQ(player->state(), states::kIdle);
    }
}

}  // namespace
}  // namespace dm
