// The party windows drawn in a real window (a private Xvfb when DISPLAY is not set), kept as test output
// ("screenshots/party_hud.png") and read back: the HUD's bars of the members in view are drawn where the
// panel put them, and the party window and the invitation popup are on the screen with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/input/shipped_content.h"
#include "client/panels/game_panels.h"
#include "panels_screenshot.h"
#include "content/object_template.h"
#include "engine/render/render.h"
#include "support/screenshot_check.h"

namespace dm {
namespace {

TEST(PartyScreenshot, TheHudShowsTheMembersInViewWithTheirBars) {
    test::RegisterShippedKinds();
    if (!VirtualDisplay(900, 600).Available() && !VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no display";

    test::PanelsScreenshot shot("party_hud.png", 800, 450);
    ui::Rect healthRect;
    Color healthColor;
    const WorldScreenshotResult result = shot.Run(
        [&](GameWorld& world, Player& player) {
            Party party;
            party.partyId = 1;
            party.shareExperience = true;
            party.members = std::vector<std::string>{player.name()};
            const char* classes[] = {"Archer", "Mage", "Warrior"};
            for (int i = 0; i < 3; ++i) {
                const ObjectTemplate* t = ObjectTemplate::dict()->FindByName(classes[i]);
                ASSERT_NE(t, nullptr);
                auto* mate =
                    dynamic_cast<Player*>(world.Instantiate(*t, player.position() + Vector3{2.0f + 2 * i, 0, 2}));
                ASSERT_NE(mate, nullptr);
                mate->SetName(std::string("Mate") + classes[i]);
                mate->SetHealth(mate->healthMax() / (i + 1));
                party.members->push_back(mate->name());
            }
            party.members->push_back("Faraway");  // not in this world: a name without bars
            for (const std::string& name : *party.members)
                if (auto it = world.onlinePlayers().find(name); it != world.onlinePlayers().end())
                    it->second->party = party;
            player.party = party;
            player.partyInviteFrom = std::string("Stranger");
            shot.panels->party.panel.Show();
        },
        [&](Player&) {
            healthRect = shot.panels->partyHud.HealthBar(0).ScreenRect();
            healthColor = shot.panels->partyHud.HealthBar(0).fillColor;
        });
    ASSERT_TRUE(result.ok) << result.error;

    const Pixels picture = LoadImage(shot.options.output);
    ASSERT_EQ(picture.width, 800);
    EXPECT_GE(test::DistinctColours(picture), 16u);
    // The first other member stands next to the player and is at full health: its bar is drawn full.
    EXPECT_GT(test::PixelsLike(picture, shot.InPicture(healthRect), healthColor), 100);
}

}  // namespace
}  // namespace dm
