// The upgrade window with the shipped settings (runes limited by holes, sounds on, a mute button): the
// six slots' selection rules, the sockets and effect texts, a refusal checked on the client, the answer
// of a real attempt in the host, and the mute toggle.
#include <gtest/gtest.h>

#include "client/panels/game_panels.h"
#include "panel_fixture.h"
#include "world/upgrade_rules.h"

namespace dm {
namespace {

class UpgradePanelTest : public test::PanelTest {
protected:
    UpgradePanelTest() : hud(ui), panels(hud) {}
    void Frame() {
        hud.Update(PanelTest::Frame());
        ui.Update(0.02);
        ui.Layout();
    }
    void Give(int32_t index, const std::string& name, int32_t amount, int32_t holes = 0, std::vector<int32_t> runes = {}) {
        ItemSlot slot(Item(*ScriptableItem::dict()->FindByName(name)), amount, holes);
        slot.upgrade = static_cast<int32_t>(runes.size());
        runes.resize(kMaxUpgrade, 0);
        slot.upgradeIND = runes;
        player->inventory.Set(index, slot);
    }
    UIUpgrade& window() { return panels.upgrade; }

    Hud hud;
    GamePanels panels;
};

TEST_F(UpgradePanelTest, EachSlotTakesOnlyItsKindAndTheSocketsFollowTheHoles) {
    Give(0, "IronSword", 1, 3, {2});
    Give(1, "RuneOfDamage", 2);
    Give(2, "Amethyst", 1);   // type 1: window slot 2
    Give(3, "Ruby", 1);       // type 4: window slot 5
    Give(4, "HealthPotion", 1);
    window().Open();
    Frame();
    struct Drop { int32_t from, to; bool taken; };
    for (const Drop d : {Drop{4, 0, false}, Drop{1, 0, false}, Drop{0, 1, false}, Drop{2, 3, false},
                         Drop{3, 2, false}, Drop{0, 0, true}, Drop{1, 1, true}, Drop{2, 2, true}, Drop{3, 5, true}}) {
        window().upgradeIndices.assign(6, -1);
        window().OnDragAndDrop_InventorySlot_UpgradeSlot(*player, d.from, d.to);
        EXPECT_EQ(window().upgradeIndices[size_t(d.to)] == d.from, d.taken) << d.from << " onto " << d.to;
    }
    window().upgradeIndices = {0, 1, 2, -1, -1, -1};
    Frame();
    EXPECT_EQ(window().slots.At(0).labelText, "+1");
    int shown = 0;
    for (size_t k = 0; k < window().sockets.Count(); ++k) shown += window().sockets.At(k).visible ? 1 : 0;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(window().currentEffect.text, "+10 damage");
    EXPECT_EQ(window().nextEffect.text, "+20 damage");

    // A slot that empties drops out of the selection; clicking a slot empties it.
    player->inventory.Set(2, ItemSlot{});
    Frame();
    EXPECT_EQ(window().upgradeIndices[2], -1);
    window().OnDragAndClear_UpgradeSlot(1);
    Frame();
    EXPECT_EQ(window().upgradeIndices[1], -1);
    EXPECT_EQ(window().currentEffect.text, "");
}

TEST_F(UpgradePanelTest, ARefusalShowsWithoutSendingAndAnAnswerShowsItsColourAndSound) {
    Give(0, "IronSword", 1, 2, {2, 2});
    Give(1, "RuneOfDamage", 1);
    window().Open();
    Frame();
    window().upgradeIndices = {0, 1, -1, -1, -1, -1};
    Frame();
    EXPECT_EQ(window().nextEffect.text, "Max");
    player->clipsToPlay.clear();
    window().upgradeButton.onClick();
    EXPECT_EQ(window().message.text, kMaximumUpgradeReached);
    EXPECT_EQ(player->clipsToPlay, std::vector<std::string>{"hit"});
    EXPECT_TRUE(window().upgradeButton.interactable);
    EXPECT_EQ(player->upgradeResults, 0u);  // nothing went to the server
    EXPECT_EQ(player->inventory[1].amount, 1);

    // A real attempt in the host: one hole free, no gem, so it fails (or strips) and uses the rune.
    Give(0, "IronSword", 1, 3, {2, 2});
    window().upgradeButton.onClick();
    Frame();
    EXPECT_EQ(player->upgradeResults, 1u);
    EXPECT_EQ(player->inventory[1].amount, 0);
    EXPECT_FALSE(player->upgradeResult.success);
    EXPECT_EQ(window().message.text, player->upgradeResult.message);
    const auto& normal = UpgradeSettings::Current().normalColor;
    EXPECT_FLOAT_EQ(window().message.color.g, normal[1]);

    // Muted, a success shows in its colour and plays nothing.
    ASSERT_TRUE(window().muteButton.visible);
    window().muteButton.onClick();
    EXPECT_FALSE(window().soundState);
    player->clipsToPlay.clear();
    player->upgradeResult = {kUpgradeSuccessful, true, ""};
    ++player->upgradeResults;
    Frame();
    EXPECT_EQ(window().message.text, kUpgradeSuccessful);
    EXPECT_FLOAT_EQ(window().message.color.g, UpgradeSettings::Current().successColor[1]);
    EXPECT_TRUE(player->clipsToPlay.empty());
}

}  // namespace
}  // namespace dm
