// The quest list window and the NPC popup's text: which quests it lists, its hot key, what a click
// shows, and the red line when a reward does not fit.
#include <gtest/gtest.h>

#include "client/panels/player_overlays.h"
#include "client/panels/quest_texts.h"
#include "client/panels/ui_npc_quests.h"
#include "client/panels/ui_quests.h"
#include "panel_fixture.h"
#include "world/npc/npc.h"

namespace dm {
namespace {

class QuestPanelsTest : public test::PanelTest {
protected:
    QuestPanelsTest() : popup(ui.Root()), quests(ui.Root(), popup) {}
    void Frame() {
        const HudFrame frame = PanelTest::Frame();
        quests.Update(frame);
        popup.Update(frame);
        ui.Update(0.02);
        Release();
    }
    static const ScriptableQuest& QuestData(const std::string& name) {
        return *ScriptableQuest::dict()->FindByName(name);
    }
    void Give(const std::string& name, bool completed = false, int32_t progress = 0) {
        Quest quest(QuestData(name));
        quest.completed = completed;
        quest.progress = progress;
        player->quests.Add(quest);
    }

    UIQuestPopup popup;
    UIQuests quests;
};

TEST_F(QuestPanelsTest, QListsTheOpenQuestsInOrderAndAClickShowsTheTooltip) {
    Give("WolfCulling", true, 5);
    Give("WolfPelts");
    Give("TheRuinedMill", false, 1);
    Frame();
    EXPECT_FALSE(quests.panel.visible) << "a window waits for its key";
    Press(ui::KeyCode::Q);
    Frame();
    ASSERT_TRUE(quests.panel.visible);
    ASSERT_EQ(quests.Rows(), 2u) << "completed quests are not listed";
    EXPECT_EQ(quests.NameButton(0).text, "WolfPelts");
    EXPECT_EQ(quests.NameButton(1).text, "TheRuinedMill");
    EXPECT_EQ(quests.QuestIndex(1), 2);
    quests.NameButton(1).onClick();
    Frame();
    EXPECT_TRUE(popup.panel.visible);
    EXPECT_EQ(popup.text.text, player->quests[2].ToolTip(*player));
    EXPECT_NE(popup.text.text.find("The mill: Done"), std::string::npos) << popup.text.text;
    EXPECT_FALSE(popup.actionButton.visible) << "the list's popup only tells";
    Press(ui::KeyCode::Q);
    Frame();
    EXPECT_FALSE(quests.panel.visible);
}

TEST_F(QuestPanelsTest, TheNpcPopupWarnsInRedWhenTheRewardDoesNotFit) {
    const ScriptableQuest& pelts = QuestData("WolfPelts");  // rewards LeatherGloves
    EXPECT_EQ(NpcQuestPopupText(*player, pelts), Quest(pelts).ToolTip(*player)) << "not held: a fresh record";
    Give("WolfPelts");
    const std::string held = player->quests[0].ToolTip(*player);
    EXPECT_EQ(NpcQuestPopupText(*player, pelts), held);
    for (int32_t i = 0; i < player->inventory.Count(); ++i) player->inventory.Set(i, Slot("SmallHealthPotion", 20));
    EXPECT_EQ(NpcQuestPopupText(*player, pelts), held + "\n<color=red>Not enough inventory space!</color>");
    const ScriptableQuest& culling = QuestData("WolfCulling");  // no reward item: never the warning
    Give("WolfCulling");
    EXPECT_EQ(NpcQuestPopupText(*player, culling), player->quests[1].ToolTip(*player));
}

// The marker over the shipped quest giver: "!" while a quest waits to be accepted, none while the quest
// is under way, "?" once it can be handed in, and nothing without a local player.
TEST_F(QuestPanelsTest, TheQuestGiverShowsWhatItHasForTheLocalPlayer) {
    auto* elder = dynamic_cast<Npc*>(Make("ElderMaren", {3, 0, 0}));
    ASSERT_NE(elder, nullptr);
    const PlayerOverlayStyle style;
    auto marker = [&](const Player* local) {
        TextOverlay overlay;
        style.AddTo(overlay, *elder, local, {3, 2, 0});
        std::string shown;
        for (const WorldLabel& label : overlay.Labels())
            if (label.text == "!" || label.text == "?") shown += label.text;
        return shown;
    };
    EXPECT_EQ(marker(player), "!");
    EXPECT_EQ(marker(nullptr), "");
    Give("WolfCulling", false, 4);
    EXPECT_EQ(marker(player), "") << "nothing else to accept before WolfCulling is done";
    Quest hunt = player->quests[0];
    hunt.progress = 5;
    player->quests.Set(0, hunt);
    EXPECT_EQ(marker(player), "?");
}

// The NPC's quest window at the shipped quest giver: Accept for what can be taken, Complete (only once it
// can be) for what is under way, and gone once the player walks off.
TEST_F(QuestPanelsTest, TheNpcQuestWindowAcceptsAndHandsInAtTheGiver) {
    UINpcQuests npcQuests(ui.Root(), popup);
    auto* elder = dynamic_cast<Npc*>(Make("ElderMaren", {2.5f, 0, 0}));
    ASSERT_NE(elder, nullptr);
    h.Step();
    player->SetTarget(elder);
    auto frame = [&] {
        const HudFrame f = PanelTest::Frame();
        npcQuests.Update(f);
        popup.Update(f);
        ui.Update(0.02);
    };
    npcQuests.Show();
    frame();
    ASSERT_TRUE(npcQuests.panel.visible);
    ASSERT_EQ(npcQuests.Rows(), 1u) << "only the first of the chain can be taken";
    EXPECT_EQ(npcQuests.NameButton(0).text, "WolfCulling");
    EXPECT_EQ(npcQuests.OfferIndex(0), 0);
    npcQuests.NameButton(0).onClick();
    frame();
    EXPECT_EQ(popup.actionButton.text, "Accept");
    EXPECT_TRUE(popup.actionButton.interactable);
    popup.actionButton.onClick();
    ASSERT_TRUE(player->HasActiveQuest("WolfCulling")) << "the command ran on this host";
    EXPECT_FALSE(popup.panel.visible);

    frame();
    ASSERT_EQ(npcQuests.Rows(), 1u) << "under way: listed to hand in";
    npcQuests.NameButton(0).onClick();
    frame();
    EXPECT_EQ(popup.actionButton.text, "Complete");
    EXPECT_FALSE(popup.actionButton.interactable);
    Quest hunt = player->quests[0];
    hunt.progress = 5;
    player->quests.Set(0, hunt);
    frame();
    EXPECT_TRUE(popup.actionButton.interactable);
    const int64_t gold = player->gold();
    popup.actionButton.onClick();
    EXPECT_TRUE(player->HasCompletedQuest("WolfCulling"));
    EXPECT_EQ(player->gold(), gold + 40);
    frame();
    EXPECT_EQ(npcQuests.NameButton(0).text, "WolfPelts") << "the next of the chain";

    player->Warp({30, 0, 0});
    frame();
    EXPECT_FALSE(npcQuests.panel.visible);
}

}  // namespace
}  // namespace dm
