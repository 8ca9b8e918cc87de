#pragma once
// A host world with the shipped content, a Warrior named "Hero" as the local player (bag and equipment
// as the character loader gives them, preferences in a temporary file), and a UiContext of a desktop
// window to build panels in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/input/shipped_content.h"
#include "client/local_player.h"
#include "client/ui/hud_frame.h"
#include "content/object_template.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui.h"
#include "support/server_harness.h"
#include "support/temp_dir.h"
#include "world/monster/monster.h"
#include "world/player/player.h"

namespace dm::test {

class PanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterShippedKinds(); }

    PanelTest()
        : h(Content::FromFolder(ShippedContentDir()), {true, true}), prefs(dir.Path() / "prefs.json"), ui({1280, 720}) {
        nav::NavGeometry ground;
        ground.surfaces.push_back({"RiverPlainsTerrain", {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}});
        EXPECT_TRUE(h.LoadNavigation(ground));
        player = &MakePlayer("Warrior", "Hero", {0, 0, 0});
        local = std::make_unique<LocalPlayer>(*player, prefs);
        h.Step();
    }

    WorldObject* Make(const std::string& templateName, Vector3 at) {
        const ObjectTemplate* t = ObjectTemplate::dict()->FindByName(templateName);
        EXPECT_NE(t, nullptr) << templateName;
        return t ? h.world.Instantiate(*t, at) : nullptr;
    }
    Player& MakePlayer(const std::string& className, const std::string& name, Vector3 at) {
        auto* p = dynamic_cast<Player*>(Make(className, at));
        EXPECT_NE(p, nullptr);
        p->SetName(name);
        for (const auto& ref : p->skillTemplates)
            if (const ScriptableSkill* skill = ref.Get()) p->skills.Add(Skill(*skill, h.world.Now()));
        for (int32_t i = 0; i < p->inventorySize; ++i) p->inventory.Add(ItemSlot());
        for (size_t i = 0; i < p->equipmentInfo.size(); ++i) p->equipment.Add(ItemSlot());
        return *p;
    }
    Monster& Wolf(Vector3 at) {
        auto* wolf = dynamic_cast<Monster*>(Make("PlainsWolf", at));
        EXPECT_NE(wolf, nullptr);
        return *wolf;
    }
    static ItemSlot Slot(const std::string& itemName, int32_t amount, int32_t upgrade = 0) {
        const ScriptableItem* data = ScriptableItem::dict()->FindByName(itemName);
        EXPECT_NE(data, nullptr) << itemName;
        return data ? ItemSlot(Item(*data), amount, 0, upgrade) : ItemSlot();
    }
    static const ScriptableSkill& SkillData(const std::string& name) { return *ScriptableSkill::dict()->FindByName(name); }

    // This frame for the panels: the local player (or none) and its keys.
    HudFrame Frame(bool withPlayer = true) {
        HudFrame f;
        f.local = withPlayer ? local.get() : nullptr;
        f.input = &keys;
        f.textInputFocused = ui.AnyInputActive();
        f.now = h.world.Now();
        return f;
    }
    // One key press: released, then down in this frame only.
    void Press(ui::KeyCode key) {
        keys.SetKey(key, false);
        keys.BeginFrame();
        keys.SetKey(key, true);
    }
    void Release() {
        keys.BeginFrame();
        for (int k = 0; k < int(ui::KeyCode::Count); ++k) keys.SetKey(ui::KeyCode(k), false);
        keys.BeginFrame();
    }

    ServerHarness h;
    TempDir dir;
    Preferences prefs;
    ui::UiContext ui;
    ui::InputState keys;
    Player* player = nullptr;
    std::unique_ptr<LocalPlayer> local;
};

}  // namespace dm::test
