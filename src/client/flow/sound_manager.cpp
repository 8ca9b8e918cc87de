/*
 * Builds the sound settings and carries their changes to Audio, and keeps the music going while a
 * local player exists. The widgets hold the wanted state: the handlers read the toggles and
 * sliders, not the values passed to them. Update starts the music again whenever it is found
 * silent and its toggle is on. Only the first music control is used, and its `hasHandle` records
 * that its clip has been started at least once.
 */
#include "client/flow/sound_manager.h"

#include "engine/core/log.h"

namespace dm {

namespace {
ui::Widget& Row(ui::Widget& parent, const char* name) {
    auto& row = parent.Add<ui::Widget>(name);
    row.layout = ui::Layout::Horizontal;
    row.spacing = 8;
    row.fitContent = true;
    row.size = {0, 24};
    return row;
}
}  // namespace

// Each slider finds its row through the toggle or label before it, so that widget must be
// constructed first. The sliders begin at the volumes Audio has now.
SoundManager::SoundManager(ui::Widget& parent, Audio& audio, std::vector<MusicControl> music)
    : musicControls(std::move(music)),
      settings(parent.Add<ui::Widget>("Sound")),
      masterToggle(Row(settings, "MasterRow").Add<ui::Toggle>("MasterToggle", "Sound", true)),
      masterSlider(masterToggle.Parent()->Add<ui::Slider>("MasterSlider", 0, 1, audio.MasterVolume())),
      musicToggle(Row(settings, "MusicRow").Add<ui::Toggle>("MusicToggle", "Music", true)),
      musicSlider(musicToggle.Parent()->Add<ui::Slider>("MusicSlider", 0, 1, audio.MusicVolume())),
      effectsLabel(Row(settings, "EffectsRow").Add<ui::Text>("EffectsLabel", "Effects")),
      effectsSlider(effectsLabel.Parent()->Add<ui::Slider>("EffectsSlider", 0, 1, audio.EffectsVolume())),
      audio_(audio) {
    settings.layout = ui::Layout::Vertical;
    settings.spacing = 6;
    settings.fitContent = true;
    settings.size = {260, 0};
    masterToggle.size = musicToggle.size = effectsLabel.size = {90, 24};
    masterSlider.size = musicSlider.size = effectsSlider.size = {150, 20};
    // The handlers capture `this`, so the manager must stay where it is for as long as the widgets
    // can call them.
    effectsSlider.onChange = [this](float) { EffectsVolumeChanged(); };
    masterToggle.onChange = [this](bool) { MasterToggled(); };
    masterSlider.onChange = [this](float) { MasterVolumeChanged(); };
    musicToggle.onChange = [this](bool) { MusicToggled(); };
    musicSlider.onChange = [this](float) { MusicVolumeChanged(); };
}

// Paused music counts as not playing, so Update goes on to StartMusic, which resumes it.
bool SoundManager::MusicPlaying() const { return audio_.MusicPlaying() && !audio_.MusicPaused(); }

void SoundManager::Update(bool localPlayerExists) {
    // Without a sound device nothing ever plays; trying every frame would only fill the log.
    if (!localPlayerExists || !musicToggle.on || musicControls.empty() || !audio_.HasDevice()) return;
    if (MusicPlaying()) return;
    log::Info("Starting music");
    StartMusic();
}

void SoundManager::StartMusic() {
    if (musicControls.empty()) return;
    MusicControl& music = musicControls.front();
    if (music.hasHandle && audio_.MusicPaused()) {
        audio_.ResumeMusic();
        return;
    }
    // Before the first start MusicVolumeChanged ignores the slider, so a volume chosen by then is
    // applied here.
    if (!music.hasHandle) audio_.SetMusicVolume(musicSlider.value);
    // PlayMusic stands first so that it is always called; a failed later start does not clear a
    // handle gained earlier.
    music.hasHandle = audio_.PlayMusic(music.clip) || music.hasHandle;
}

void SoundManager::MusicToggled() {
    if (musicToggle.on) {
        log::Info("Playing music");
        StartMusic();
    } else {
        log::Info("Stopping music");
        // `hasHandle` stays set after stopping, so the volume slider keeps working; Update does
        // not restart the music because the toggle is off.
        if (!musicControls.empty() && musicControls.front().hasHandle) audio_.StopMusic();
    }
}

void SoundManager::MusicVolumeChanged() {
    if (musicControls.empty() || !musicControls.front().hasHandle) return;
    audio_.SetMusicVolume(musicSlider.value);
    // The toggle follows the slider: dragging to 0 switches it off, any other value switches it
    // on.
    musicToggle.SetOn(musicSlider.value != 0, true);
}

void SoundManager::MasterVolumeChanged() {
    audio_.SetMasterVolume(masterSlider.value);
    masterToggle.SetOn(masterSlider.value != 0, true);
}

void SoundManager::EffectsVolumeChanged() { audio_.SetEffectsVolume(effectsSlider.value); }

void SoundManager::MasterToggled() {
    if (masterToggle.on) {
        log::Info("Enabling audio");
        audio_.SetMasterVolume(masterSlider.value);
    } else {
        log::Info("Disabling audio");
        // Mutes through the volume and leaves the slider alone: with the slider at 0.6, switching
        // off sets 0 and switching on again sets 0.6.
        audio_.SetMasterVolume(0);
    }
}

}  // namespace dm
