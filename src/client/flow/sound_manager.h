#pragma once
// SoundManager: the world's music and the volume settings. The music starts once a local player is in
// the world while the music toggle is on; the sliders set the master, music and effects volumes, and
// each toggle follows its slider (off at 0, on above), so a slider pulled to 0 also silences.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/ui/ui.h"

namespace dm {

class SoundManager {
public:
    // One piece of music; only the first of the list plays.
    struct MusicControl {
        std::string clip;
        bool hasHandle = false;  // it has been started once: later starts resume or replay it
    };

    // Adds the master, music and effects rows (toggle and slider each) under `parent`.
    SoundManager(ui::Widget& parent, Audio& audio, std::vector<MusicControl> music = {{"music", false}});

    // Every frame: starts the music when a local player exists, the music toggle is on and it does not play.
    void Update(bool localPlayerExists);

    void MusicToggled();
    void MusicVolumeChanged();
    void MasterToggled();
    void MasterVolumeChanged();
    void EffectsVolumeChanged();

    // Whether the first control's music sounds now (started and not paused).
    bool MusicPlaying() const;

    std::vector<MusicControl> musicControls;
    ui::Widget& settings;
    ui::Toggle& masterToggle;
    ui::Slider& masterSlider;
    ui::Toggle& musicToggle;
    ui::Slider& musicSlider;
    ui::Text& effectsLabel;
    ui::Slider& effectsSlider;

private:
    void StartMusic();
    Audio& audio_;
};

}  // namespace dm
