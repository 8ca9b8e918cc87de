/*
 * Builds the settings window and keeps it in step with the preferences. The constructor creates
 * the rows, then copies the stored volumes into the sliders, the audio and the toggles. From then
 * on data runs the other way: Update, called each frame, writes a moved slider back. The frame cap
 * has no copy here, since a click stores it and FrameCap reads it again.
 */
#include "client/flow/ui_settings.h"

#include <string>

namespace dm {

namespace {
// A function, so that the initializer list can configure the widget while binding the reference,
// before rows are added to it.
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

ui::Widget& FrameCapRow(ui::Widget& body) {
    auto& row = body.Add<ui::Widget>("FrameCap");
    row.layout = ui::Layout::Horizontal;
    row.spacing = 6;
    row.fitContent = true;
    row.size = {0, 26};
    // The number is the button's name, by which the constructor and Update find it again; 0 gets
    // the wider "No cap" label.
    for (int cap : UISettings::kFrameCaps)
        row.Add<ui::Button>(std::to_string(cap), cap ? std::to_string(cap) : std::string("No cap")).size = {
            cap ? 44.0f : 70.0f, 26};
    return row;
}

ui::Widget& KeysColumn(ui::Panel& panel) {
    auto& column = panel.Add<ui::Widget>("Keys");
    column.SetAnchor(ui::Anchor::TopRight);
    column.position = {-10, 10};
    column.size = {230, 300};
    return column;
}

// Paired by index with the slider arrays in the constructor and StoreVolumes, so the three orders
// must agree.
constexpr const char* kVolumePreferences[] = {"masterVolume", "musicVolume", "effectsVolume"};
}  // namespace

// Members initialise in their declaration order, which is also the order of the rows in `body`.
// The callbacks capture `this`, so the object must stay at its address while the widgets can fire.
UISettings::UISettings(ui::Widget& parent, Audio& audio, Preferences& preferences, KeyBindings& bindings,
                       std::function<void(int, bool)> applyQuality)
    : panel(parent.Add<ui::Panel>("Settings", "Settings")),
      body(Body(panel)),
      sound(body, audio),
      qualityLabel(body.Add<ui::Text>("QualityLabel", "Graphics quality")),
      quality(body, preferences, std::move(applyQuality)),
      frameCapLabel(body.Add<ui::Text>("FrameCapLabel", "Frames a second at most")),
      frameCapRow(FrameCapRow(body)),
      readoutToggle(body.Add<ui::Toggle>("Readout", "Frame time and latency",
                                         preferences.GetBool(kReadoutPreference, true))),
      keys(KeysColumn(panel), bindings),
      preferences_(preferences),
      audio_(audio) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {530, 372};
    panel.visible = false;
    qualityLabel.size = frameCapLabel.size = {260, 20};
    readoutToggle.size = {260, 24};
    readoutToggle.onChange = [this](bool on) { preferences_.SetBool(kReadoutPreference, on); };
    for (int cap : kFrameCaps)
        if (auto* button = frameCapRow.FindAs<ui::Button>(std::to_string(cap)))
            button->onClick = [this, cap] { SetFrameCap(cap); };
    // The stored volumes, into the sliders and the sound.
    ui::Slider* sliders[] = {&sound.masterSlider, &sound.musicSlider, &sound.effectsSlider};
    // The slider's own value is the default, so a volume never stored stays as SoundManager set
    // it.
    for (size_t i = 0; i < 3; ++i)
        sliders[i]->value = float(preferences.GetFloat(kVolumePreferences[i], sliders[i]->value));
    audio.SetMasterVolume(sound.masterSlider.value);
    audio.SetMusicVolume(sound.musicSlider.value);
    audio.SetEffectsVolume(sound.effectsSlider.value);
    sound.masterToggle.on = sound.masterSlider.value != 0;
    sound.musicToggle.on = sound.musicSlider.value != 0;
}

// Asking Has first tells "never chose" from a stored 0, which means no cap.
std::optional<double> UISettings::FrameCap() const {
    if (!preferences_.Has(kFrameCapPreference)) return std::nullopt;
    return double(preferences_.GetInt(kFrameCapPreference, 60));
}

void UISettings::SetFrameCap(int framesPerSecond) { preferences_.SetInt(kFrameCapPreference, framesPerSecond); }

void UISettings::StoreVolumes() {
    const ui::Slider* sliders[] = {&sound.masterSlider, &sound.musicSlider, &sound.effectsSlider};
    // Writes only on a difference. A missing preference reads as -1, so a slider at 0 or above is
    // stored on the first Update.
    for (size_t i = 0; i < 3; ++i)
        if (float(preferences_.GetFloat(kVolumePreferences[i], -1)) != sliders[i]->value)
            preferences_.SetFloat(kVolumePreferences[i], sliders[i]->value);
}

void UISettings::Update() {
    quality.Update();
    StoreVolumes();
    // The button of the cap in use is disabled, as the quality's is.
    const double cap = FrameCap().value_or(-1);
    // With no choice stored `cap` is -1, which equals no offered cap, so all the buttons stay
    // enabled.
    for (int c : kFrameCaps)
        if (auto* button = frameCapRow.FindAs<ui::Button>(std::to_string(c))) button->interactable = double(c) != cap;
}

}  // namespace dm
