// The minimap (shown on the mapped regions, zoom limits, what it dots) and the world map window (its
// toggle, the region it opens on, the quest markers it lights and hides).
#include <gtest/gtest.h>

#include "client/panels/map_screen.h"
#include "client/panels/ui_minimap.h"
#include "content/scene_definition.h"
#include "panel_fixture.h"

namespace dm {
namespace {

class MapPanelsTest : public test::PanelTest {
protected:
    MapPanelsTest() : minimap(ui.Root()), map(ui.Root()), button(ui.Root(), map, minimap.panel) {}
    void Frame(bool withPlayer = true) {
        const HudFrame frame = PanelTest::Frame(withPlayer);
        minimap.Update(frame);
        map.Update(frame);
        button.Update(frame);
        ui.Update(0.02);
        Release();
    }
    void Give(const std::string& name, bool completed = false) {
        Quest quest(*ScriptableQuest::dict()->FindByName(name));
        quest.completed = completed;
        player->quests.Add(quest);
    }
    size_t ShownDots(Color color) const {
        size_t n = 0;
        for (const auto& c : minimap.view.Children())
            if (c->visible && c->color == color) ++n;
        return n;
    }
    size_t ShownMapMarks(Color color) const {
        size_t n = 0;
        for (const auto& c : map.view.Children())
            if (c->visible && c->color == color) ++n;
        return n;
    }

    UIMinimap minimap;
    MapScreen map;
    MapButton button;
};

TEST_F(MapPanelsTest, MinimapZoomStaysWithinItsLimits) {
    struct Case {
        float from;
        bool in;
        float to;
    };
    const Case cases[] = {{7, true, 5}, {5, true, 5}, {25, true, 20}, {25, false, 30}, {48, false, 50}, {50, false, 50}};
    for (const Case& c : cases) {
        minimap.orthographicSize = c.from;
        c.in ? minimap.ZoomIn() : minimap.ZoomOut();
        EXPECT_EQ(minimap.orthographicSize, c.to) << c.from << (c.in ? " in" : " out");
    }
    // The buttons are the same steps.
    minimap.orthographicSize = 25;
    Frame();
    minimap.plusButton.onClick();
    EXPECT_EQ(minimap.orthographicSize, 20);
    minimap.minusButton.onClick();
    minimap.minusButton.onClick();
    EXPECT_EQ(minimap.orthographicSize, 30);
}

TEST_F(MapPanelsTest, MinimapShowsOnTheMappedRegionsWithTheMonstersNear) {
    Frame(false);
    EXPECT_FALSE(minimap.panel.visible) << "no local player";
    Wolf({10, 0, 0});
    Wolf({40, 0, 40});  // beyond the zoomed-in view
    minimap.orthographicSize = 20;
    h.Step();
    Frame();
    ASSERT_TRUE(minimap.panel.visible);
    EXPECT_EQ(ShownDots(DotColor(*player, *player)), 1u) << "the player";
    EXPECT_EQ(ShownDots(Color::Hex(0xE04040FF)), 1u) << "the near wolf only";
    minimap.orthographicSize = 50;
    Frame();
    EXPECT_EQ(ShownDots(Color::Hex(0xE04040FF)), 2u);
    // Off every surface (far beyond the ground) the minimap hides.
    player->Warp({900, 0, 900});
    Frame();
    EXPECT_FALSE(minimap.panel.visible);
}

TEST_F(MapPanelsTest, TheMapLightsTheOpenQuestsMarkersAndHidesThemWhenClosed) {
    map.ToggleMapScreen(nullptr);
    EXPECT_FALSE(map.panel.visible) << "nothing without a player";
    Give("TheRuinedMill");       // level 2: pair 1
    Give("BanditTrouble", true);  // completed: no marker
    Give("IntoTheCanyon");       // named a dungeon quest below: the dungeon's pair
    map.dungeonQuestNames = {"IntoTheCanyon"};
    map.activeRegion = 1;
    Frame();
    Press(ui::KeyCode::M);
    ASSERT_TRUE(PanelTest::Frame().KeyDown(ui::KeyCode::M));
    Frame();
    ASSERT_TRUE(map.panel.visible);
    EXPECT_EQ(map.activeRegion, 0) << "the player stands on the river plains";
    for (size_t i = 0; i < map.questLocationMarkers.size(); ++i) {
        EXPECT_EQ(map.questLocationMarkers[i].shown, i == 1) << i;
        EXPECT_EQ(map.questCompleteLocationMarkers[i].shown, i == 1) << i;
    }
    EXPECT_TRUE(map.dungeonQuestLocationMarkers[0].shown);
    EXPECT_TRUE(map.dungeonQuestCompleteLocationMarkers[0].shown);
    // The button closes it again: the level markers go out, the dungeon's are left as they are.
    button.button.onClick();
    Frame();
    EXPECT_FALSE(map.panel.visible);
    EXPECT_EQ(map.activeRegion, -1);
    for (const MapMarker& m : map.questLocationMarkers) EXPECT_FALSE(m.shown);
    for (const MapMarker& m : map.questCompleteLocationMarkers) EXPECT_FALSE(m.shown);
    EXPECT_TRUE(map.dungeonQuestLocationMarkers[0].shown);
    // The close box closes it the same way.
    button.button.onClick();
    Frame();
    ASSERT_TRUE(map.panel.visible);
    map.panel.Close();
    EXPECT_FALSE(map.panel.visible);
    EXPECT_FALSE(map.questLocationMarkers[1].shown);
}

// The NPCs of the scene that offer quests are marked on the map and the minimap while the player can
// take one there (blue) or hand one in there (green), and not otherwise.
TEST_F(MapPanelsTest, QuestGiversAreMarkedWhileTheyHaveAQuestToTakeOrHandIn) {
    SceneDefinition scene;
    scene.objects.push_back({DefinitionRef<ObjectTemplate>("ElderMaren"), {0, 0, 10}, 0, ""});
    scene.objects.push_back({DefinitionRef<ObjectTemplate>("TownMerchant"), {5, 0, 0}, 0, ""});  // no quests
    map.PlaceMarkers(scene);
    ASSERT_EQ(map.questGivers.givers.size(), 1u);
    minimap.questGivers = &map.questGivers;
    minimap.orthographicSize = 20;
    map.activeRegion = 0;
    map.ToggleMapScreen(player);

    struct Case {
        const char* what;
        std::function<void()> set;
        QuestGiverMark mark;
    };
    const Case cases[] = {
        {"a new player can take the first quests", [] {}, QuestGiverMark::Take},
        {"the wolves killed: hand in before taking more",
         [&] {
             Quest quest(*ScriptableQuest::dict()->FindByName("WolfCulling"));
             quest.progress = 5;
             player->quests.Add(quest);
         },
         QuestGiverMark::HandIn},
        {"nothing to take at level 1 with every level-1 quest done",
         [&] {
             player->quests.Clear();
             for (const ScriptableQuestOffer& offer : map.questGivers.givers[0].offers) {
                 Quest quest(*offer.quest.Get());
                 quest.completed = true;
                 player->quests.Add(quest);
             }
         },
         QuestGiverMark::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        Frame();
        EXPECT_EQ(QuestGivers::MarkFor(map.questGivers.givers[0], *player), c.mark);
        const size_t take = c.mark == QuestGiverMark::Take, handIn = c.mark == QuestGiverMark::HandIn;
        EXPECT_EQ(ShownDots(QuestGivers::kTakeColor), take);
        EXPECT_EQ(ShownDots(QuestGivers::kHandInColor), handIn);
        EXPECT_EQ(ShownMapMarks(QuestGivers::kTakeColor), take);
        EXPECT_EQ(ShownMapMarks(QuestGivers::kHandInColor), handIn);
    }
}

}  // namespace
}  // namespace dm
