#pragma once
// The game's interface without a window: a host world with the shipped content, a Warrior named Hero as
// the local player (skills of a new character, a few potions and the default equipment), preferences in
// a temporary file and the HUD on a 1280 x 720 context. Tests click and drag through the context.
#include <gtest/gtest.h>

#include <memory>

#include "../input/shipped_content.h"
#include "client/local_player.h"
#include "client/ui/hud.h"
#include "content/object_template.h"
#include "engine/prefs/preferences.h"
#include "support/server_harness.h"
#include "support/temp_dir.h"
#include "world/player/player.h"

namespace dm::test {

class HudTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterShippedKinds();
        RegisterClientHooks();
    }

    HudTest() : h(Content::FromFolder(ShippedContentDir()), {true, true}), prefs(dir.Path() / "prefs.json") {
        player = dynamic_cast<Player*>(Make("Warrior", {0, 0, 0}));
        EXPECT_NE(player, nullptr);
        player->SetName("Hero");
        for (const auto& ref : player->skillTemplates)
            if (const ScriptableSkill* skill = ref.Get()) player->skills.Add(Skill(*skill, h.world.Now()));
        for (int i = 0; i < 6; ++i) player->inventory.Add(ItemSlot());
        player->inventory.Set(2, ItemSlot(Item(*ScriptableItem::dict()->FindByName("SmallHealthPotion")), 5));
        player->equipment.Add(ItemSlot(Item(*ScriptableItem::dict()->FindByName("TrainingSword")), 1));
        h.Step();
        hud = std::make_unique<Hud>(ui);
    }
    ~HudTest() override {
        hud.reset();
        local.reset();
    }

    WorldObject* Make(const std::string& templateName, Vector3 at) {
        const ObjectTemplate* t = ObjectTemplate::dict()->FindByName(templateName);
        EXPECT_NE(t, nullptr) << templateName;
        return t ? h.world.Instantiate(*t, at) : nullptr;
    }
    // The local player starts (its skillbar loads from the preferences).
    LocalPlayer& StartLocal() {
        local = std::make_unique<LocalPlayer>(*player, prefs);
        local->Start();
        return *local;
    }
    // One client frame of the interface: input as set in `keys`, then the HUD refresh and the layout.
    void Frame(double dt = 0.02) {
        hud->Update(HudFrame{local.get(), &keys, ui.AnyInputActive(), h.world.Now(), dt});
        ui.Update(dt);
        keys.BeginFrame();
    }
    Vector2 Centre(const ui::Widget& w) { return w.ScreenRect().Center(); }
    int32_t SkillIndex(const std::string& name) const { return player->GetSkillIndexByName(name); }

    ServerHarness h;
    TempDir dir;
    Preferences prefs;
    Player* player = nullptr;
    ui::UiContext ui{{1280, 720}};
    ui::InputState keys;
    std::unique_ptr<LocalPlayer> local;
    std::unique_ptr<Hud> hud;
};

}  // namespace dm::test
