/*
 * Exercises Audio on SDL's dummy device, with a driver that does not exist, and with two instances
 * alive at once. The driver is chosen through an environment variable, so a test must set it
 * before it constructs its Audio. Each Audio is a local of the test body and is gone before
 * TearDown removes the variable. The fixture's log capture starts earlier still, so it also sees
 * what opening the device logs.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace dm {
namespace {

// Runs with the given SDL audio driver: "dummy" is a device that plays into nothing.
class AudioTest : public ::testing::Test {
protected:
    // The last argument makes setenv replace a value that is already set, such as one from the
    // user's shell.
    void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    log::LogCapture logs;
};

TEST_F(AudioTest, OpensTheDummyDeviceAndPlaysEveryClip) {
    UseDriver("dummy");
    Audio audio;
    ASSERT_TRUE(audio.HasDevice());
    EXPECT_GT(audio.Frequency(), 0);
    EXPECT_GE(audio.Channels(), 1);
    const std::vector<std::string> effects = {clips::kCast, clips::kHit, clips::kDeath, clips::kLevelUp};
    for (const auto& name : effects) {
        EXPECT_TRUE(audio.Play(name)) << name;
        const Waveform* clip = audio.Clip(name);
        ASSERT_NE(clip, nullptr) << name;
        // Clips are made at the rate the device really opened with, which may differ from the
        // requested one.
        EXPECT_EQ(clip->sampleRate, audio.Frequency()) << name;
    }
    EXPECT_FALSE(audio.Play("no such clip"));
    EXPECT_EQ(audio.Clip("no such clip"), nullptr);
    EXPECT_EQ(logs.Count(spdlog::level::err), 0u);
    EXPECT_EQ(logs.Count(spdlog::level::warn), 0u);
}

TEST_F(AudioTest, MusicLoopsPausesResumesAndStops) {
    UseDriver("dummy");
    Audio audio;
    ASSERT_TRUE(audio.HasDevice());
    EXPECT_FALSE(audio.MusicPlaying());
    ASSERT_TRUE(audio.PlayMusic(clips::kMusic));
    EXPECT_TRUE(audio.MusicPlaying());
    audio.PauseMusic();
    EXPECT_TRUE(audio.MusicPaused());
    audio.ResumeMusic();
    EXPECT_FALSE(audio.MusicPaused());
    // Gives the device a little time to run, so the next check is not just about the state right
    // after resuming.
    SDL_Delay(50);
    EXPECT_TRUE(audio.MusicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_FALSE(audio.PlayMusic("no such clip"));
}

// One row of volumes as set, and what SDL_mixer should then report.
struct VolumeCase {
    float master, music, effects;
    int mixerMusic, mixerEffects;  // the mixer's 0 to 128 scale
};

class AudioVolumeTest : public AudioTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolumeTest, MasterScalesMusicAndEffects) {
    UseDriver("dummy");
    Audio audio;
    ASSERT_TRUE(audio.HasDevice());
    audio.SetMasterVolume(GetParam().master);
    audio.SetMusicVolume(GetParam().music);
    audio.SetEffectsVolume(GetParam().effects);
    // A volume of -1 asks the mixer for its current value without changing it; for effects,
    // channel 0 is the one read.
    EXPECT_EQ(Mix_VolumeMusic(-1), GetParam().mixerMusic);
    EXPECT_EQ(Mix_Volume(0, -1), GetParam().mixerEffects);
}

// Both factors are multiplied on the 128 scale: effects at 0.5 * 0.5 give 32. The last row is
// clamped first, so 2, -1 and 1.5 act as 1, 0 and 1.
INSTANTIATE_TEST_SUITE_P(Volumes, AudioVolumeTest,
                         ::testing::Values(VolumeCase{1, 1, 1, 128, 128}, VolumeCase{0.5f, 1, 0.5f, 64, 32},
                                           VolumeCase{0, 1, 1, 0, 0}, VolumeCase{1, 0, 0.25f, 0, 32},
                                           VolumeCase{2, -1, 1.5f, 0, 128}));

TEST_F(AudioTest, VolumesAreClampedAndKept) {
    UseDriver("dummy");
    Audio audio;
    audio.SetMasterVolume(1.7f);
    audio.SetMusicVolume(-0.2f);
    audio.SetEffectsVolume(0.3f);
    // NaN cannot be clamped into the range, so it is ignored and the 0.3 set before stays.
    audio.SetEffectsVolume(NAN);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0);
    EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.3f);
}

TEST_F(AudioTest, WithoutADeviceEverythingIsSilentAndNothingFails) {
    UseDriver("no-such-driver");
    Audio audio;
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_FALSE(audio.Play(clips::kHit));
    EXPECT_FALSE(audio.PlayMusic(clips::kMusic));
    EXPECT_FALSE(audio.MusicPlaying());
    audio.PauseMusic();
    audio.ResumeMusic();
    audio.StopMusic();
    // Volumes are kept even with no device to apply them to.
    audio.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.5f);
    // The clips are made all the same, at the requested rate.
    ASSERT_NE(audio.Clip(clips::kMusic), nullptr);
    EXPECT_EQ(audio.Clip(clips::kMusic)->sampleRate, AudioOptions{}.frequency);
    // The four effects and the music.
    EXPECT_EQ(audio.ClipNames().size(), 5u);
    EXPECT_EQ(logs.Count(spdlog::level::err), 0u);
    EXPECT_EQ(logs.Count(spdlog::level::warn), 0u);
}

TEST_F(AudioTest, ASecondAudioStaysSilentUntilTheFirstIsGone) {
    UseDriver("dummy");
    {
        Audio first;
        ASSERT_TRUE(first.HasDevice());
        Audio second;
        // The second instance gets no device and logs a single warning, while the first goes on
        // playing.
        EXPECT_FALSE(second.HasDevice());
        EXPECT_TRUE(first.Play(clips::kCast));
        EXPECT_EQ(logs.Count(spdlog::level::warn), 1u);
    }
    // Both instances ended with the block above, so the device is free to be opened again.
    Audio again;
    EXPECT_TRUE(again.HasDevice());
}

}  // namespace
}  // namespace dm
