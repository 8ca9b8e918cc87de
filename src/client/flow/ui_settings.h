#pragma once
// UISettings: the settings window. On the left the sound rows (SoundManager), the graphics quality
// buttons (QualityButtons), the frame cap and the switch of the frame-time and latency readout; on the
// right the key bindings (KeyBindingRows). The volumes, the frame cap and the readout are remembered in
// the preferences ("masterVolume", "musicVolume", "effectsVolume", "maxFps", "showReadout") and applied
// when the window is built. The shortcut bar's settings button toggles `panel`.
#include <array>
#include <functional>
#include <optional>

#include "client/flow/key_binding_rows.h"
#include "client/flow/quality_buttons.h"
#include "client/flow/sound_manager.h"
#include "engine/ui/ui.h"

namespace dm {

class UISettings {
public:
    static constexpr const char* kFrameCapPreference = "maxFps";
    static constexpr const char* kReadoutPreference = "showReadout";
    // The frame caps offered, frames a second; 0: none.
    static constexpr std::array<int, 4> kFrameCaps = {30, 60, 120, 0};

    UISettings(ui::Widget& parent, Audio& audio, Preferences& preferences, KeyBindings& bindings,
               std::function<void(int, bool)> applyQuality);

    // Every frame: the quality and frame cap buttons, the stored volumes (the game's sounds play the
    // music with the music toggle).
    void Update();

    // The frame cap the player chose (0: none); nothing while they never chose one.
    std::optional<double> FrameCap() const;
    void SetFrameCap(int framesPerSecond);
    // Whether the frame-time and latency readout shows.
    bool ReadoutShown() const { return readoutToggle.on; }

    ui::Panel& panel;
    ui::Widget& body;
    SoundManager sound;
    ui::Text& qualityLabel;
    QualityButtons quality;
    ui::Text& frameCapLabel;
    ui::Widget& frameCapRow;
    ui::Toggle& readoutToggle;
    KeyBindingRows keys;

private:
    void StoreVolumes();

    Preferences& preferences_;
    Audio& audio_;
};

}  // namespace dm
