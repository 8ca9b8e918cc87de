// A server with newer content than its client: records that name definitions the client lacks reach it
// over the real replication path, and the panels show placeholders for them instead of stopping.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/input/shipped_content.h"
#include "client/local_player.h"
#include "client/panels/game_panels.h"
#include "client/ui/hud.h"
#include "client/replication_fixture.h"
#include "content/name_hash.h"
#include "engine/core/log.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using namespace test;

// Definitions only the server's content has; this client's content (the shipped one) does not.
const int32_t kNewPotion = GetStableHashCode("PhoenixTear");
const int32_t kNewBuff = GetStableHashCode("WinterBlessing");
const int32_t kNewSkill = GetStableHashCode("Avalanche");

const ScriptableItem& ShippedItem(const char* name) { return *ScriptableItem::dict()->FindByName(name); }

ItemSlot NewPotions(int32_t amount) {
    Item item;
    item.hash = kNewPotion;
    return ItemSlot(item, amount);
}

class UnknownDefinitionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterShippedKinds(); }

    UnknownDefinitionsTest() : prefs(dir.Path() / "prefs.json"), hud(ui), panels(hud) {
        SetCurrentContent(Content::FromFolder(ShippedContentDir()));
        EXPECT_TRUE(JoinLocally(server, client, 1));
    }

    TestPlayer& Hero() { return *server.players.begin()->second; }
    Player& Own() { return *static_cast<Player*>(client.replication.Owned()); }
    bool Pump(const std::function<bool()>& done) { return PumpUntil(server, {&client}, done); }

    // One client frame of every panel, with the inventory, equipment, skills and loot windows open.
    void ShowPanels() {
        panels.inventory.panel.Show();
        panels.equipment.panel.Show();
        panels.skills.panel.Show();
        panels.loot.panel.Show();
        if (!local) {
            local = std::make_unique<LocalPlayer>(Own(), prefs);
            local->input().replication = &client.replication;
        }
        HudFrame frame;
        frame.local = local.get();
        frame.now = client.world.Now();
        hud.Update(frame);
        ui.Update(0.02);
        ui.Layout();
    }

    size_t WarningsNaming(int32_t hash) const {
        size_t n = 0;
        for (const std::string& line : log.Texts(spdlog::level::warn))
            if (line.find("hash=" + std::to_string(hash) + " ") != std::string::npos) ++n;
        return n;
    }

    ServerSide server;
    ClientSide client;
    TempDir dir;
    Preferences prefs;
    ui::UiContext ui{{1280, 720}};
    Hud hud;
    GamePanels panels;
    std::unique_ptr<LocalPlayer> local;
    log::LogCapture log;
};

TEST_F(UnknownDefinitionsTest, ReplicatedRecordsOfUnknownDefinitionsShowAsPlaceholders) {
    const ScriptableItem& potion = ShippedItem("SmallHealthPotion");
    const auto& cooldown = dynamic_cast<const BuffSkill&>(*ScriptableSkill::dict()->FindByName("ScrollCooldown"));
    TestPlayer& hero = Hero();
    hero.inventory.Add(ItemSlot(Item(potion), 3));
    hero.inventory.Add(NewPotions(2));
    hero.equipment.Add(NewPotions(1));
    hero.buffs.Add(Buff(cooldown, 1, server.world.Now()));
    Buff blessing;
    blessing.hash = kNewBuff;
    blessing.level = 1;
    blessing.buffTimeEnd = server.world.Now() + 100;
    hero.buffs.Add(blessing);
    Skill avalanche;
    avalanche.hash = kNewSkill;
    avalanche.level = 2;
    hero.skills.Add(avalanche);
    // A corpse at the hero's feet whose loot is the new potion.
    Monster& wolf = server.Make(kWolf, hero.position());
    server.Frame();
    wolf.SetHealth(0);
    server.Frame();
    wolf.inventory.Add(NewPotions(1));
    wolf.buffs.Add(blessing);  // after its death, which ends every buff
    hero.SetTarget(&wolf);
    ASSERT_TRUE(Pump([&] {
        auto* copy = client.Copy<Monster>(wolf.id());
        return Own().inventory.Count() == 2 && Own().equipment.Count() == 1 && Own().buffs.Count() == 2 &&
               Own().skills.Count() == 1 && copy && copy->inventory.Count() >= 1 && copy->buffs.Count() == 1 && Own().target() == copy;
    }));

    for (int frame = 0; frame < 3; ++frame) ShowPanels();  // panels redraw every frame

    struct Case {
        const char* where;
        std::string icon, tooltipHas;
        std::string shownIcon, shownTooltip;
    };
    const std::string newPotion = std::to_string(kNewPotion), newBuff = std::to_string(kNewBuff);
    const std::string newSkill = std::to_string(kNewSkill);
    const BuffList& own = panels.buffs.buffs;
    const BuffList& target = panels.target.buffs;
    const Case cases[] = {
        {"a known potion in the bag", "SmallHealthPotion", "Small Health Potion", panels.inventory.slots.At(0).icon,
         panels.inventory.slots.At(0).tooltip},
        {"a new potion in the bag", ui::kPlaceholderIcon, newPotion, panels.inventory.slots.At(1).icon,
         panels.inventory.slots.At(1).tooltip},
        {"a new potion worn", ui::kPlaceholderIcon, newPotion, panels.equipment.slots.At(0).icon,
         panels.equipment.slots.At(0).tooltip},
        {"a known buff", "ScrollCooldown", "monster scroll", own.Icon(0).icon, own.Icon(0).tooltip},
        {"a new buff", ui::kPlaceholderIcon, newBuff, own.Icon(1).icon, own.Icon(1).tooltip},
        {"a new buff on the target", ui::kPlaceholderIcon, newBuff, target.Icon(0).icon, target.Icon(0).tooltip},
        {"a new skill", ui::kPlaceholderIcon, newSkill, panels.skills.SkillSlot(0).icon,
         panels.skills.SkillSlot(0).tooltip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(c.shownIcon, c.icon);
        EXPECT_NE(c.shownTooltip.find(c.tooltipHas), std::string::npos) << c.shownTooltip;
    }
    // The hash is the name, and the unknown buff's bar stays full while it lasts.
    EXPECT_EQ(panels.skills.NameText(0).text, newSkill + " (2)");
    EXPECT_FALSE(panels.skills.UpgradeButton(0).visible);
    EXPECT_FALSE(panels.skills.SkillSlot(0).draggable);
    EXPECT_FLOAT_EQ(own.Time(1).value, 1.0f);
    ASSERT_TRUE(panels.loot.panel.visible);
    EXPECT_EQ(panels.loot.TakeButton(0).text, newPotion);
    EXPECT_EQ(panels.loot.ItemIcon(0).icon, ui::kPlaceholderIcon);
    EXPECT_FALSE(panels.loot.TakeButton(0).interactable);  // this client cannot tell whether it fits

    // Its popup shows the placeholder, and there is nothing this client could use.
    ASSERT_TRUE(panels.inventory.slots.At(1).onClick);
    panels.inventory.slots.At(1).onClick();
    EXPECT_EQ(panels.itemPopup.image.icon, ui::kPlaceholderIcon);
    EXPECT_FALSE(panels.itemPopup.actionButton.interactable);

    // One warning for each definition, however often the panels show it.
    EXPECT_EQ(WarningsNaming(kNewPotion), 1u);
    EXPECT_EQ(WarningsNaming(kNewBuff), 1u);
    EXPECT_EQ(WarningsNaming(kNewSkill), 1u);
    EXPECT_TRUE(log.Contains("There is no ScriptableItem with hash=" + newPotion + " in this client's content"));
}

}  // namespace
}  // namespace dm
