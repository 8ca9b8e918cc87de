/*
 * Builds the settings window as a hidden panel whose body stacks the sound rows, a label and the
 * quality buttons. The members' declaration order is the order in which these are added. The
 * stored quality level takes effect only through quality.Start(), which is not called here.
 */
#include "client/flow/ui_settings.h"

namespace dm {

namespace {
ui::Widget& Body(ui::Panel& panel) {
    auto& body = panel.Add<ui::Widget>("Body");
    body.SetAnchor(ui::Anchor::TopLeft);
    body.position = {10, 10};
    body.size = {270, 0};
    body.layout = ui::Layout::Vertical;
    body.spacing = 8;
    body.fitContent = true;
    return body;
}
}  // namespace

UISettings::UISettings(ui::Widget& parent, Audio& audio, Preferences& preferences,
                       std::function<void(int, bool)> applyQuality)
    : panel(parent.Add<ui::Panel>("Settings", "Settings")),
      body(Body(panel)),
      sound(body, audio),
      qualityLabel(body.Add<ui::Text>("QualityLabel", "Graphics quality")),
      quality(body, preferences, std::move(applyQuality)) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {290, 170};
    panel.visible = false;
}

// Does not look at panel.visible, because the music has to start while the window is closed.
void UISettings::Update(bool localPlayerExists) {
    sound.Update(localPlayerExists);
    quality.Update();
}

}  // namespace dm
