// The settings: graphics quality levels kept under "qualityLevel", and the sound controls, whose
// toggles follow their sliders.
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/flow/ui_settings.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

// Runs the settings controls against a real UI tree and reads the result from what lies behind
// them. The quality fixture keeps its preferences in a temporary folder and replaces the graphics
// call with a recorder, so a test can end one set of objects and start another on the same file.
// The sound fixture further down builds a real Audio on a driver without hardware and lets
// SoundManager work it through toggles and sliders.
class QualityTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir.Path() / "prefs.json"; }
    test::TempDir dir;
    ui::UiContext ui;
    std::vector<std::pair<int, bool>> applied;
    // Stands in for the graphics side: each call is noted with its level and flag, in order.
    std::function<void(int, bool)> apply = [this](int level, bool expensive) { applied.push_back({level, expensive}); };
};

TEST_F(QualityTest, AChosenLevelIsStoredAndAppliedFirstAtTheNextStart) {
    {
        // This scope ends the first Preferences before another opens the same file, so the level
        // can only come through the file.
        Preferences prefs(File());
        QualityButtons buttons(ui.Root(), prefs, apply);
        buttons.Start();
        EXPECT_EQ(buttons.quality, 1);  // nothing stored: the default
        ui.Layout();
        EXPECT_TRUE(ui.Click("Quality/High"));
        EXPECT_EQ(prefs.GetInt("qualityLevel"), 3);
        EXPECT_TRUE(ui.Click("Quality/Medium"));
        EXPECT_EQ(prefs.GetInt("qualityLevel"), 1);
    }
    ui::UiContext next;
    Preferences prefs(File());
    QualityButtons buttons(next.Root(), prefs, apply);
    // The clicks above were recorded too; without this the count below would include them.
    applied.clear();
    // A value that differs from the stored 1 shows that Start reads the file instead of keeping
    // what the field held.
    buttons.quality = 3;
    buttons.Start();
    EXPECT_EQ(buttons.quality, 1);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], (std::pair<int, bool>{1, true}));
}

TEST_F(QualityTest, TheButtonOfTheCurrentLevelIsDisabled) {
    Preferences prefs(File());
    QualityButtons buttons(ui.Root(), prefs, apply);
    struct Case {
        int level;
        bool low, medium, high;
    };
    const Case cases[] = {{0, false, true, true}, {1, true, false, true}, {3, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        buttons.OnButtonClicked(c.level);
        // The buttons are compared after Update, which brings them in line with the level chosen
        // by the click.
        buttons.Update();
        EXPECT_EQ(buttons.LowButton.interactable, c.low);
        EXPECT_EQ(buttons.MediumButton.interactable, c.medium);
        EXPECT_EQ(buttons.HighButton.interactable, c.high);
    }
    // The last case left level 3 in force, so High is the one still disabled below.
    buttons.quality = 2;  // no button of its own: the buttons stay as they were
    buttons.Update();
    EXPECT_TRUE(buttons.LowButton.interactable);
    EXPECT_TRUE(buttons.MediumButton.interactable);
    EXPECT_FALSE(buttons.HighButton.interactable);
}

class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        // SDL reads this variable when its audio starts, so it has to be set before Audio is
        // built. The dummy driver needs no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<Audio>();
        sound = std::make_unique<SoundManager>(ui.Root(), *audio);
        ui.Layout();
    }
    // Tests share one process, so the variable is taken out again for those that follow.
    ~SoundTest() override { unsetenv("SDL_AUDIODRIVER"); }

    log::LogCapture logs;
    ui::UiContext ui;
    // SoundManager is built on the audio object and the UI root. Members are destroyed in reverse
    // order, so it goes before both.
    std::unique_ptr<Audio> audio;
    std::unique_ptr<SoundManager> sound;
};

TEST_F(SoundTest, MusicStartsOnceThereIsALocalPlayer) {
    ASSERT_TRUE(audio->HasDevice());
    sound->Update(false);
    EXPECT_FALSE(sound->MusicPlaying());
    sound->Update(true);
    EXPECT_TRUE(sound->MusicPlaying());
    EXPECT_TRUE(logs.Contains("Starting music"));
    // Emptied so that the next check sees only what the second Update logs.
    logs.Clear();
    sound->Update(true);
    EXPECT_FALSE(logs.Contains("Starting music"));  // it plays already

    ui.SetToggle(sound->musicToggle, false);
    EXPECT_TRUE(logs.Contains("Stopping music"));
    EXPECT_FALSE(sound->MusicPlaying());
    sound->Update(true);
    EXPECT_FALSE(sound->MusicPlaying());  // stays off with the toggle
    ui.SetToggle(sound->musicToggle, true);
    EXPECT_TRUE(logs.Contains("Playing music"));
    EXPECT_TRUE(sound->MusicPlaying());
}

TEST_F(SoundTest, TheMusicToggleFollowsItsSlider) {
    sound->Update(true);
    ui.SetSliderValue(sound->musicSlider, 0);
    EXPECT_FALSE(sound->musicToggle.on);
    EXPECT_FALSE(sound->MusicPlaying());
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0);
    ui.SetSliderValue(sound->musicSlider, 0.4f);
    EXPECT_TRUE(sound->musicToggle.on);
    EXPECT_TRUE(sound->MusicPlaying());
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.4f);
}

TEST_F(SoundTest, TheMasterSliderAndToggleSetTheGlobalVolume) {
    ui.SetSliderValue(sound->masterSlider, 0.6f);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.6f);
    // Switching off silences the output but leaves the slider at 0.6, which is why switching on
    // again brings back 0.6 and not full volume.
    ui.SetToggle(sound->masterToggle, false);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0);
    EXPECT_TRUE(logs.Contains("Disabling audio"));
    ui.SetToggle(sound->masterToggle, true);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.6f);
    EXPECT_TRUE(logs.Contains("Enabling audio"));
    // Reaching zero turns the toggle off, and leaving zero turns it on again with the new value,
    // here 0.2.
    ui.SetSliderValue(sound->masterSlider, 0);
    EXPECT_FALSE(sound->masterToggle.on);
    ui.SetSliderValue(sound->masterSlider, 0.2f);
    EXPECT_TRUE(sound->masterToggle.on);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.2f);
}

}  // namespace
}  // namespace dm
