#pragma once
// UISettings: the settings window with the sound rows (SoundManager) and the graphics quality buttons
// (QualityButtons). The shortcut bar's settings button toggles `panel`.
#include <functional>

#include "client/flow/quality_buttons.h"
#include "client/flow/sound_manager.h"
#include "engine/ui/ui.h"

namespace dm {

class UISettings {
public:
    UISettings(ui::Widget& parent, Audio& audio, Preferences& preferences, std::function<void(int, bool)> applyQuality);

    // Every frame: the music and the quality buttons.
    void Update(bool localPlayerExists);

    ui::Panel& panel;
    ui::Widget& body;
    SoundManager sound;
    ui::Text& qualityLabel;
    QualityButtons quality;
};

}  // namespace dm
