// The key bindings and the rest of the settings window: bindings kept in a real preferences file and
// written into the fields the input reads, the rows that wait for a key, and the volumes, frame cap and
// readout kept for the next start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "client/flow/ui_settings.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using ui::KeyCode;

// Each test builds Preferences on one file in a temporary folder, puts KeyBindings over it and
// calls Start, so a second set of these objects in the same test stands for the next run of the
// game. A bind goes two ways at once: into the fixture's field and, as a key name, into the
// preferences. The bindings write straight into the fixture's two fields, which outlive them. The
// last two tests drive the same objects through widgets, clicked by path.
class KeyBindingsTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir.Path() / "prefs.json"; }
    // A new start: the fields at their defaults, the bindings read from the file.
    void Start(KeyBindings& bindings) {
        // The defaults go in before Add, which then overwrites a field when the file holds a
        // usable key. Without this reset a second Start would begin with the key bound earlier,
        // and the check for F2 would pass even if nothing had been read.
        inventory = KeyCode::I;
        map = KeyCode::M;
        bindings.Add("inventory", "Inventory", inventory);
        bindings.Add("map", "Map", map);
    }
    test::TempDir dir;
    KeyCode inventory = KeyCode::I, map = KeyCode::M;
};

TEST_F(KeyBindingsTest, ABindingIsUsedAtOnceAndKeptForTheNextStart) {
    {
        Preferences prefs(File());
        KeyBindings bindings(prefs);
        Start(bindings);
        EXPECT_EQ(inventory, KeyCode::I);
        ASSERT_TRUE(bindings.Bind("inventory", KeyCode::F2));
        EXPECT_EQ(inventory, KeyCode::F2) << "the field the input reads";
        EXPECT_EQ(prefs.GetString("key.inventory"), "F2");
    }  // saved as the game quits
    Preferences prefs(File());
    KeyBindings bindings(prefs);
    Start(bindings);
    EXPECT_EQ(inventory, KeyCode::F2);
    EXPECT_EQ(map, KeyCode::M);
}

TEST_F(KeyBindingsTest, OneKeyDoesOneThingAndReservedKeysAreRefused) {
    Preferences prefs(File());
    KeyBindings bindings(prefs);
    Start(bindings);
    // The map's key given to the inventory: the map takes the inventory's old key.
    ASSERT_TRUE(bindings.Bind("inventory", KeyCode::M));
    EXPECT_EQ(inventory, KeyCode::M);
    EXPECT_EQ(map, KeyCode::I);
    // The swap must store both sides: if only the inventory's key were kept, the next start would
    // give M to both actions.
    EXPECT_EQ(prefs.GetString("key.map"), "I");
    struct Refused {
        const char* action;
        KeyCode key;
    };
    // The last case fails by its action, which was not added, the others by their key. After the
    // swap the inventory holds M, so M is what a refused bind has to leave.
    const Refused refused[] = {{"inventory", KeyCode::W},      {"inventory", KeyCode::Alpha3},
                               {"inventory", KeyCode::Escape}, {"inventory", KeyCode::Return},
                               {"inventory", KeyCode::None},   {"nothing", KeyCode::F5}};
    for (const Refused& r : refused) {
        EXPECT_FALSE(bindings.Bind(r.action, r.key)) << r.action << " " << ui::KeyName(r.key);
        EXPECT_EQ(inventory, KeyCode::M);
    }
    bindings.ResetAll();
    EXPECT_EQ(inventory, KeyCode::I);
    EXPECT_EQ(map, KeyCode::M);
    // A reset stores the default's name too, so the file no longer holds M.
    EXPECT_EQ(prefs.GetString("key.inventory"), "I");
}

TEST_F(KeyBindingsTest, AStoredKeyThatCannotBeBoundLeavesTheDefault) {
    for (const char* stored : {"W", "Alpha1", "NoSuchKey", ""}) {
        SCOPED_TRACE(stored);
        Preferences prefs(File());
        // Stored before Start, since Add is where the key is read. Every pass uses the same file,
        // so this also replaces the key of the pass before.
        prefs.SetString("key.inventory", stored);
        KeyBindings bindings(prefs);
        Start(bindings);
        EXPECT_EQ(inventory, KeyCode::I);
    }
}

TEST_F(KeyBindingsTest, ARowWaitsForTheNextBindableKeyAndEscapeGivesUp) {
    Preferences prefs(File());
    KeyBindings bindings(prefs);
    Start(bindings);
    ui::UiContext ui;
    KeyBindingRows rows(ui.Root(), bindings);
    ui::InputState input;
    // One press takes two frames, down and up. BeginFrame parts them, so each press is a new one
    // for the rows and no key stays held into the next.
    auto press = [&](KeyCode key) {
        input.BeginFrame();
        input.SetKey(key, true);
        rows.Update(input);
        input.BeginFrame();
        input.SetKey(key, false);
        rows.Update(input);
    };
    auto* button = rows.list.FindAs<ui::Button>("inventory/Key");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text, "I");
    ASSERT_TRUE(ui.Click("inventory/Key"));
    EXPECT_TRUE(rows.Waiting());
    // No key is down here: this Update only lets the row show its waiting text before the check.
    rows.Update(input);
    EXPECT_EQ(button->text, "Press a key");
    press(KeyCode::W);  // movement: not taken, still waiting
    EXPECT_TRUE(rows.Waiting());
    press(KeyCode::F4);
    EXPECT_FALSE(rows.Waiting());
    EXPECT_EQ(inventory, KeyCode::F4);
    EXPECT_EQ(button->text, "F4");

    ASSERT_TRUE(ui.Click("map/Key"));
    press(KeyCode::Escape);
    EXPECT_FALSE(rows.Waiting());
    EXPECT_EQ(map, KeyCode::M);
    press(KeyCode::K);  // no row waits: nothing changes
    EXPECT_EQ(map, KeyCode::M);

    ASSERT_TRUE(ui.Click("KeyBindings/Defaults"));
    EXPECT_EQ(inventory, KeyCode::I);
}

TEST_F(KeyBindingsTest, TheSettingsWindowKeepsVolumesFrameCapAndReadout) {
    // Set before the first Audio is made, so that SDL opens its dummy driver and the test needs no
    // sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio audio;
    {
        Preferences prefs(File());
        KeyBindings bindings(prefs);
        ui::UiContext ui;
        UISettings settings(ui.Root(), audio, prefs, bindings, [](int, bool) {});
        EXPECT_EQ(settings.FrameCap(), std::nullopt) << "the program's own cap until the player picks one";
        EXPECT_TRUE(settings.ReadoutShown());
        settings.panel.Show();
        ui.Layout();
        ASSERT_TRUE(ui.Click("FrameCap/120"));
        EXPECT_EQ(settings.FrameCap(), 120.0);
        // Zero is a choice of its own, apart from nullopt: one means no cap, the other that
        // nothing was picked.
        ASSERT_TRUE(ui.Click("FrameCap/0"));
        EXPECT_EQ(settings.FrameCap(), 0.0) << "no cap";
        ui.SetSliderValue(settings.sound.effectsSlider, 0.25f);
        ui.SetSliderValue(settings.sound.musicSlider, 0.5f);
        ui.SetToggle(settings.readoutToggle, false);
        // The cap buttons are checked after Update. The last pick was 0, so that button is off
        // while 60 can still be clicked.
        settings.Update();
        EXPECT_FALSE(settings.frameCapRow.FindAs<ui::Button>("0")->interactable) << "the cap in use";
        EXPECT_TRUE(settings.frameCapRow.FindAs<ui::Button>("60")->interactable);
        EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.25f);
    }
    // A fresh Audio, since the first one already has the volumes: 0.25 and 0.5 can reach this one
    // only by way of the file and the new settings window.
    Audio next;
    Preferences prefs(File());
    KeyBindings bindings(prefs);
    ui::UiContext ui;
    UISettings settings(ui.Root(), next, prefs, bindings, [](int, bool) {});
    // The stored 0 must come back as 0 and not as nullopt, or a player who chose no cap would get
    // the program's own again.
    EXPECT_EQ(settings.FrameCap(), 0.0);
    EXPECT_FALSE(settings.ReadoutShown());
    EXPECT_FLOAT_EQ(settings.sound.effectsSlider.value, 0.25f);
    EXPECT_FLOAT_EQ(next.EffectsVolume(), 0.25f);
    EXPECT_FLOAT_EQ(settings.sound.musicSlider.value, 0.5f);
    EXPECT_FLOAT_EQ(next.MusicVolume(), 0.5f);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace dm
